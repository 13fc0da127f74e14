/*
 * Translates the results of primitives into toolkit codes by searching a table of pairs. A code
 * without a row, such as MethodError_OutOfOrder, comes out as ToolkitError_Failed.
 */
#include "crypto/object/method.h"

namespace {

struct Translation {
    MethodError method;
    ToolkitError toolkit;
};

// Rows are matched by value, so their order is free, but a method code should appear once because
// the first match wins.
constexpr Translation kTranslations[] = {
    {MethodError_Cancelled, ToolkitError_Cancelled},
    {MethodError_Failed, ToolkitError_Failed},
    {MethodError_Reserved3, ToolkitError_Reserved521},
    {MethodError_Reserved4, ToolkitError_Reserved522},
    {MethodError_BadData, ToolkitError_BadData},
    {MethodError_BadInputLength, ToolkitError_BadInputLength},
    {MethodError_BadModulus, ToolkitError_BadModulus},
    {MethodError_NotSupported, ToolkitError_NotSupported},
    {MethodError_OutputTooSmall, ToolkitError_OutputTooSmall},
    {MethodError_NotInitialised, ToolkitError_ContextNotReady},
    {MethodError_BadKeyLength, ToolkitError_BadKeyLength},
    {MethodError_Reserved13, ToolkitError_Reserved527},
    {MethodError_BadParameters, ToolkitError_BadParameters},
    {MethodError_NoMemory, ToolkitError_NoMemory},
};

}  // namespace

int Toolkit_MapMethodError(int methodCode) {
    // Success has no row, and without this test it would fall through to the failure at the end.
    if (methodCode == 0) return 0;
    for (const Translation& row : kTranslations) {
        if (row.method == methodCode) return row.toolkit;
    }
    return ToolkitError_Failed;
}
