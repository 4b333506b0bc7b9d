#pragma once

#include <QString>

// Makes a named pipe at path (nothing ever writes to it: opening it for reading waits
// for ever); a failure fails the test.
void makeFifo(const QString &path);

// Ends the test program when it is still running after seconds: a read that hangs fails
// the test instead of stalling the suite.
class HangGuard
{
public:
    explicit HangGuard(unsigned seconds = 20);
    ~HangGuard();
    HangGuard(const HangGuard &) = delete;
    HangGuard &operator=(const HangGuard &) = delete;
};
