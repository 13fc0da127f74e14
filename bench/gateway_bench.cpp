// One whole payment on loopback: its time against the JDK's client, and its peak heap against our
// limit. The script run_gateway_bench starts the stand-in gateway and that client beside it.
#include <malloc.h>

#include <string>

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

// The items travel in the request, so it grows with them: 25 of them cost 0.5 each.
void AddItems(OrderRecord* order, int count) {
    ItemRecord* item = nullptr;
    Bench_Require(Item_Create(&item), "the item");
    for (int i = 1; i <= count; ++i) {
        const std::string id = "SKU-" + std::to_string(i);
        const Amount price = 0.5;
        const int quantity = 1;
        Item_SetField(item, ItemField_ItemId, id.c_str());
        Item_SetField(item, ItemField_Description, "A thing that the shop sells");
        Item_SetField(item, ItemField_Price, &price);
        Item_SetField(item, ItemField_Quantity, &quantity);
        Bench_Require(Order_AddItem(order, item), "an item");
    }
    Record_Free(item);
}

// From the making of the records, through the loading of the key file, to their end.
void Pay(int items) {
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
    AddItems(order, items);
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

namespace {

// Our exchange of an order with so many items against the JDK's exchange of the same request.
void ComparePayments(const char* name, int items, int warmUpExchanges,
                     LoopbackConnection& jdkClient, StandInGateway& gateway) {
    gateway.Visits();
    Pay(items);
    const GatewayVisit visit = gateway.Visits().back();
    std::string frame = visit.header + visit.payload;
    const auto payByJdk = [&] {
        jdkClient.SendLine(frame);
        frame.clear();  // the client keeps the last frame that it was given
        Bench_Require(std::atoi(jdkClient.ReceiveLine().c_str()) > 0, "the JDK's payment");
    };
    payByJdk();
    for (int i = 0; i < warmUpExchanges; ++i) payByJdk();
    Bench_Compare(
        name, [&] { Pay(items); }, payByJdk, kRuns);
}

}  // namespace

int main() {
    StandInGateway gateway;
    LoopbackConnection jdkClient = LoopbackConnection::To(AnnouncedPort("JDK_CLIENT_PORT"));
    ComparePayments("Payment exchange, native 64-bit build (peer: the JDK's client)", 0,
                    kWarmUpExchanges, jdkClient, gateway);
    const auto peak = static_cast<double>(peakBytes);
    ComparePayments("Payment exchange, 25 items, native 64-bit build (peer: the JDK's client)",
                    kMaxOrderItems, kWarmUpExchanges / 10, jdkClient, gateway);
    std::printf(
        "Payment exchange, peak heap, native 64-bit build (peer: the limit)\t%.0f KB\t%.0f "
        "KB\t%.2f\n",
        peak / kKilobyte, kHeapLimit / kKilobyte, peak / kHeapLimit);
}
