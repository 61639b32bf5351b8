#pragma once
// Resource ids of the class layer's tests.
#define IDD_TEST_MODAL 100
#define IDD_TEST_MODELESS 101
#define IDD_TEST_BAR 102
#define IDC_TEST_EDIT 1001
#define IDC_TEST_BUTTON 1002
#define IDR_TEST_FRAME 200
#define ID_TEST_OPEN 300
#define ID_TEST_EXIT 301
#define IDD_TEST_FORM 103
#define IDC_TEST_CUSTOM 1003
#define IDC_TEST_RICHEDIT 1004
#define IDD_TEST_FORM_BROKEN 104
