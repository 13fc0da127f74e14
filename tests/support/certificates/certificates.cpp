/*
 * Joins file names to the folder that CERTIFICATE_FOLDER gives at compile time, and reads such
 * files whole, as binary data.
 */
#include "tests/support/certificates/certificates.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

std::string TestCertificatePath(const std::string& file) {
    return CERTIFICATE_FOLDER "/" + file;
}

ByteVector TestCertificateBytes(const std::string& file) {
    std::ifstream stream(TestCertificatePath(file), std::ios::binary);
    if (!stream) throw std::runtime_error("cannot open " + TestCertificatePath(file));
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}
