// SSL 2.0 names a cipher by a kind of three bytes. These link the kinds to the engine's suites.
#pragma once

#include "ssl/suite_choice.h"

constexpr uint32_t kCipherKindSize = 3;
constexpr uint32_t kNoCipherKind = 0;

// kNoSuite for an unknown kind. A known one may stand for a suite that the engine does not have.
uint16_t SslV2_MapCipherKind(uint32_t kind);

// kNoCipherKind for a suite that SSL 2.0 does not have.
uint32_t SslV2_CipherKindOf(uint16_t suiteId);
