#pragma once
// Resource ids of the control tests.
#define IDD_TEST_POPUP 100
#define IDC_TEST_POPUP_TEXT 1001
