// The table view's test bench: the message maps of its frame and view.
#include "tests/game/TableViewFixture.h"

namespace table_test {

BEGIN_MESSAGE_MAP(CTableFrame, CGameFrameWnd)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTestTableView, CTableView)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

}  // namespace table_test
