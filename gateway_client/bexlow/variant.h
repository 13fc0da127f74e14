// What sets the Bexlow variant apart: double-precision amounts, five more order fields, and empty
// texts are left out of a request.
#pragma once

#include <array>
#include <cstdint>

#include "gateway_client/codes.h"

using Amount = double;

// The fields of an OrderRecord that only this variant has.
struct OrderExtras {
    char merchantType[2];
    char switchDate[5];
    char switchIssue[3];
    char approvalPart[10];
    char approvalRest[258];
};

enum OrderExtraField : int {
    // Write only.
    OrderField_MerchantType = 37,
    OrderField_SwitchDate = 38,
    OrderField_SwitchIssue = 39,

    // Read only: the third part after the approval code, and all that follows that part.
    OrderField_ApprovalPart = 47,
    OrderField_ApprovalRest = 48,
};

enum GatewayExtraCode : int {
    GatewayCode_NothingToVoid = 4048,
    GatewayCode_NoCaptureToVoid = 4049,
    GatewayCode_ShippingFileSyntax = 6005,
};

constexpr int kFirstAnswerField = 40;
constexpr std::array<int, 1> kExtraChargeTypes = {9};  // its meaning is the gateway's affair
constexpr std::array<ErrorRow, 4> kExtraErrorRows = {{
    {GatewayCode_NothingToVoid, "No transaction found to void."},
    {GatewayCode_NoCaptureToVoid, "No post autorization has been run to void."},
    {GatewayCode_ShippingState, "Shipping state code must be two characters"},
    {GatewayCode_ShippingFileSyntax, "Invalid shipping file syntax"},
}};

constexpr uint8_t kFrameVersion = 9;
constexpr uint32_t kFirstWireCapacity = 1024;
constexpr bool kSendsEmptyTexts = false;
constexpr bool kShutsDownAfterFailedConnect = true;
