// The ids in marlquin.rc. They are macros because the resource compiler reads them too.
#pragma once

#define IDR_PAYMENT_GATEWAY 102
#define IDR_LOGO 203

#define IDD_SETTINGS 201
#define IDC_MERCHANT_NUMBER 1000
#define IDC_LANGUAGE 1001

#define IDS_INSTRUCTIONS 101
#define IDS_WEB_SITE_NOTE 102
#define IDS_FIRST_CATEGORY_MESSAGE 61419
#define IDS_SUMMARY 61424
#define IDS_SETTINGS_CAPTION 61425
#define IDS_ENTER_MERCHANT_NUMBER 61426
#define IDS_SELECT_LANGUAGE 61427
#define IDS_SIGN_UP 61428
#define IDS_NO_KEY_PAIR 61429
