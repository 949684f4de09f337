// Qt Quick Test runner for the shell's QML pieces.
#include <QtQuickTest/quicktest.h>

QUICK_TEST_MAIN(shell_qml)
