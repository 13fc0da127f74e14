// The keys and certificates that the build made. The head of make-certificates lists the files.
#pragma once

#include <string>

#include "tests/support/hex.h"

// For example TestCertificatePath("merchant.pem").
std::string TestCertificatePath(const std::string& file);

// For example TestCertificateBytes("server.der"). Throws when there is no such file.
ByteVector TestCertificateBytes(const std::string& file);
