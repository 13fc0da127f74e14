#include "tests/support/host/order.h"

STDMETHODIMP StandInOrder::GetValue(BSTR fieldName, BSTR* value) {
    const auto field = fields.find(asked.emplace_back(Bstr_ToText(fieldName)));
    if (field == fields.end()) return E_INVALIDARG;
    *value = lent_.emplace_back(field->second).Get();
    return S_OK;
}
