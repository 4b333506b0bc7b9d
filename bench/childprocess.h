#pragma once

// Measuring in a child process, so that what the benchmark itself holds does not count.

#include <sys/wait.h>
#include <unistd.h>

// Forks; the child runs work(reply), which must call reply(result): the result goes back
// through a pipe and the child ends at once (_exit: nothing is torn down in it). Returns
// the child's result, or failed when there was none.
template <typename T, typename Work>
T inChildProcess(T failed, Work work)
{
    int fds[2];
    if (pipe(fds) != 0)
        return failed;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        work([&fds](T result) {
            if (write(fds[1], &result, sizeof result) != sizeof result)
                _exit(1);
            _exit(0);
        });
        _exit(1);
    }
    close(fds[1]);
    T result = failed;
    if (read(fds[0], &result, sizeof result) != sizeof result)
        result = failed;
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return result;
}
