// Qt Quick Test runner for the widgets (qml/widgets) in qml/tst_*.qml.
#include <QtQuickTest/quicktest.h>

QUICK_TEST_MAIN(widgets)
