// One whole payment on loopback: its time against the JDK's client, and its peak heap against our
// limit. The script run_gateway_bench starts the stand-in gateway and that client beside it.
#include <malloc.h>

#include "base/heap.h"
#include "bench/compare.h"
#include "gateway_client/gateway_client.h"
#include "tests/support/gateway/gateway.h"

namespace {

constexpr double kKilobyte = 1024;
constexpr double kHeapLimit = 256 * kKilobyte;

// The JDK is only fast once its compiler has seen the code at work.
constexpr int kWarmUpExchanges = 2000;
constexpr int kRuns = 50;

size_t liveBytes = 0;
size_t peakBytes = 0;

// From the making of the records, through the loading of the key file, to their end.
void Pay() {
    ConnectionRecord* connection = nullptr;
    OrderRecord* order = nullptr;
    Bench_Require(Connection_Create(&connection) && Order_Create(&order), "the records");

    const uint16_t port = StandInGateway::Port();
    Connection_SetField(connection, ConnectionField_ConfigurationName, "store");
    Connection_SetField(connection, ConnectionField_KeyFilePath, StandInGateway::KeyFile().c_str());
    Connection_SetField(connection, ConnectionField_Host, StandInGateway::kHost);
    Connection_SetField(connection, ConnectionField_Port, &port);

    const Amount total = 12.5;
    Order_SetConnection(order, connection);
    Order_SetField(order, OrderField_CardNumber, "4111111111111111");
    Order_SetField(order, OrderField_ExpiryMonth, "12");
    Order_SetField(order, OrderField_ExpiryYear, "30");
    Order_SetField(order, OrderField_Total, &total);
    Bench_Require(Order_Process(order), "our payment");

    Order_Destroy(order);
    Record_Free(connection);
}

}  // namespace

// These take the place of the memory layer's heap. Unlike the tests' probe, they cost no time.

void* Heap_Allocate(size_t size) {
    void* block = std::malloc(size);
    liveBytes += malloc_usable_size(block);
    peakBytes = std::max(peakBytes, liveBytes);
    return block;
}

size_t Heap_BlockSize(void* block) {
    return malloc_usable_size(block);
}

void Heap_Release(void* block) {
    liveBytes -= malloc_usable_size(block);
    std::free(block);
}

int main() {
    StandInGateway gateway;
    Pay();
    const GatewayVisit visit = gateway.OnlyVisit();

    LoopbackConnection jdkClient = LoopbackConnection::To(AnnouncedPort("JDK_CLIENT_PORT"));
    jdkClient.SendLine(visit.header + visit.payload);
    const auto payByJdk = [&] {
        jdkClient.SendLine("");
        Bench_Require(std::atoi(jdkClient.ReceiveLine().c_str()) > 0, "the JDK's payment");
    };
    for (int i = 0; i < kWarmUpExchanges; ++i) payByJdk();

    Bench_Compare("Payment exchange (peer: the JDK's client)", Pay, payByJdk, kRuns);
    const auto peak = static_cast<double>(peakBytes);
    std::printf("Payment exchange, peak heap (peer: the limit)\t%.0f KB\t%.0f KB\t%.2f\n",
                peak / kKilobyte, kHeapLimit / kKilobyte, peak / kHeapLimit);
}
