#pragma once
// Resource ids of the control tests.
#define IDD_TEST_POPUP 100
#define IDC_TEST_POPUP_TEXT 1001
#define IDR_TEST_MENU 200
#define ID_TEST_DETAILS 501
#define ID_TEST_LOOK 502
#define ID_TEST_FRIEND 503
#define ID_TEST_KICK 504
#define IDR_TEST_ICONS 210     // a 16-colour toolbar bitmap and its toolbar
#define IDR_TEST_ICONS24 211   // the same pictures in 24 bits, without a toolbar
