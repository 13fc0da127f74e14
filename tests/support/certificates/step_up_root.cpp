/*
 * Supplies the test root's SHA-1 digest as a step-up root.
 */
#include "ssl/step_up_roots.h"
#include "tests/support/certificates/certificates.h"

std::array<std::string_view, 2> Ssl_StepUpRoots() {
    // Static, because the returned view points into it.
    static const ByteVector digest = TestCertificateBytes("root.sha1");
    return {"", Bytes_AsText(digest)};
}
