// Marlquin's one COM class. Payments run between the shopper's browser and the gateway's web site,
// so it only looks after the settings.
#pragma once

#include "framework/gateway_facet.h"

class CMarlquinPaymentGateway : public ComObject<GatewayFacet> {
    WipedText Configure(std::string_view stored) override;
    std::string Instructions() override;
    std::string Summary(std::string_view stored) override;
    bool IsComplete(std::string_view stored) override;
    GatewayLogo Logo(std::string_view stored) override;
    GatewaySignUp SignUp() override;
};
