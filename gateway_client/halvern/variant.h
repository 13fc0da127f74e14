// What sets the Halvern variant apart: single-precision amounts, and every text is sent.
#pragma once

#include <array>
#include <cstdint>

#include "gateway_client/codes.h"

using Amount = float;

// The fields of an OrderRecord that only this variant has.
struct OrderExtras {};

constexpr int kFirstAnswerField = 37;
constexpr std::array<int, 0> kExtraChargeTypes = {};
constexpr std::array<ErrorRow, 0> kExtraErrorRows = {};

constexpr uint8_t kFrameVersion = 8;
constexpr uint32_t kFirstWireCapacity = 100;
constexpr bool kSendsEmptyTexts = true;
constexpr bool kShutsDownAfterFailedConnect = false;
