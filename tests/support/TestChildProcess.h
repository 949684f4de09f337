#pragma once

class QProcess;

// Makes the process that `process` starts next die with the test program. A test that
// crashes never stops its servers; one left running would keep the test's output open and
// the test runner waiting on it until its time-out, and would hold its ports meanwhile.
void endWithTheTest(QProcess &process);
