// One whole payment exchange, with every fault of one kind in turn.
#include <gtest/gtest.h>

#include <set>

#include "tests/gateway_client/fixture.h"
#include "tests/support/allocation_sweep.h"

namespace {

class Sweep : public GatewayTest {
protected:
    // A reader that slipped by one byte would take this decline for an approval.
    const GatewayFields decline_ = {{"REF", "reference"}, {"APPROVAL", "NYou have no funds"}};
    const GatewayFields approval_ = {
        {"TIME", "noon"}, {"REF", "reference"}, {"ESD0", "key"}, {"APPROVAL", "Y:ABC123456"}};

    // Spoils the gateway's stream at each offset in turn, and gives the stream's length.
    size_t SpoilEachByte(std::optional<size_t> GatewayScript::*fault) {
        for (size_t offset = 0; !HasFailure(); ++offset) {
            SCOPED_TRACE(testing::Message() << "offset " << offset);
            GatewayScript script = {.answer = decline_};
            script.*fault = offset;
            gateway_.Script(script);

            const HeapProbe heap;
            const int code = Process();
            const GatewayVisit visit = gateway_.OnlyVisit();
            if (code == 1 || !visit.tampered) {
                EXPECT_EQ(Text(OrderField_Status), "DECLINED");
                EXPECT_EQ(Text(OrderField_DeclineText), "You have no funds");
                EXPECT_EQ(Text(OrderField_GatewayReference), "reference");
            } else {
                EXPECT_EQ(code, 2502);
                EXPECT_EQ(Text(OrderField_Status), "");
            }
            Order_FreeResponseTexts(order_);
            EXPECT_EQ(heap.liveBlocks, 0);
            EXPECT_TRUE(visit.closed);
            if (!visit.tampered) return offset;
        }
        return 0;
    }
};

TEST_F(Sweep, EachAllocationFails) {
    std::set<int> codes;
    FailEachAllocationInTurn([&](const HeapProbe& heap) {
        gateway_.Reset();
        const int code = ProcessWithAnswer(approval_);
        codes.insert(code);
        EXPECT_TRUE(code == 1 || heap.HasFailed());
        EXPECT_EQ(Text(OrderField_Status), code == 1 ? "APPROVED" : "");
        if (code == 1) {
            EXPECT_EQ(Text(OrderField_ApprovalCode), "456");
            EXPECT_EQ(Text(OrderField_GatewayReference), "reference");
        }
        Order_FreeResponseTexts(order_);

        // Nothing is sent before the request and the key file are in hand.
        const std::vector<GatewayVisit> visits = gateway_.Visits();
        EXPECT_TRUE(visits.empty() ? code != 1 : code != 2004 && code != 2603) << code;
        for (const GatewayVisit& visit : visits) EXPECT_TRUE(visit.closed);
    });
    EXPECT_EQ(codes, std::set({1, 2004, 2502, 2503, 2603}));
}

TEST_F(Sweep, TheGatewaysStreamIsCutAtEachByte) {
    EXPECT_GT(SpoilEachByte(&GatewayScript::cutAt), 1500U);
}

TEST_F(Sweep, TheGatewaysStreamIsCorruptedAtEachByte) {
    EXPECT_GT(SpoilEachByte(&GatewayScript::corruptAt), 1500U);
}

}  // namespace
