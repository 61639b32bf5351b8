#pragma once
// Resource ids of the framework tests' pane templates (FrameworkTest.rc).
#define IDD_TEST_PANE 3001
#define IDD_TEST_CHAT 3002
#define IDC_TEST_CHAT_LOG 1005
