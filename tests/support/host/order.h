// A stand-in for the host's order object.
#pragma once

#include <list>
#include <map>
#include <vector>

#include "framework/host_contract.h"
#include "tests/support/host/com_basics.h"

class StandInOrder : public StackObject<IKVOrderInfo> {
public:
    using Fields = std::map<std::string, std::string>;

    explicit StandInOrder(Fields initialFields = {})
        : StackObject(IID_IUnknown), fields(std::move(initialFields)) {}

    STDMETHODIMP GetValue(BSTR fieldName, BSTR* value) override;

    Fields fields;
    std::vector<std::string> asked;  // every name that a plug-in asked for, in order

private:
    std::list<Bstr> lent_;
};
