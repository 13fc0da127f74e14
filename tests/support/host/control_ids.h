// The ids of the dialogs' controls. They are written out here, apart from the plug-ins' own, so
// that a change is noticed.
#pragma once

#include <windows.h>

enum HalvernControl {
    // The settings dialog.
    Halvern_StoreName = 203,
    Halvern_Preauthorize = 204,
    Halvern_KeyFile = 205,
    Halvern_TestStore = 206,
    Halvern_Browse = 208,
    Halvern_Host = 209,
    Halvern_Port = 210,

    // The transaction dialog.
    Halvern_Submit = 212,
    Halvern_Type = 213,
    Halvern_CardHolder = 214,
    Halvern_CardNumber = 215,
    Halvern_ExpiryMonth = 216,
    Halvern_Amount = 217,
    Halvern_Authorization = 218,
    Halvern_ExpiryYear = 219,

    // The customer transaction record.
    Halvern_Print = 215,
    Halvern_Record = 216,
};

enum BexlowControl {
    // The settings dialog.
    Bexlow_Host = 202,
    Bexlow_KeyFile = 210,
    Bexlow_Mode = 211,
    Bexlow_TxType = 212,
    Bexlow_StoreName = 1000,
    Bexlow_Port = 1001,

    // The transaction dialog.
    Bexlow_Submit = IDOK,
    Bexlow_Type = 204,
    Bexlow_CardNumber = 205,
    Bexlow_ExpiryMonth = 207,
    Bexlow_ExpiryYear = 208,
    Bexlow_Authorization = 209,
    Bexlow_CardHolder = 1000,
    Bexlow_Amount = 1001,
};

enum MarlquinControl {
    Marlquin_MerchantNumber = 1000,
    Marlquin_Language = 1001,
};
