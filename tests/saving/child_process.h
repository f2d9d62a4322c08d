#pragma once

#include <QByteArray>
#include <QString>
#include <csignal>
#include <functional>
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs `body` in a forked child process and returns the text it returned, so that a test can
// change what only a process can (its user, its limits, its signals) without touching itself.
// A child that dies instead of returning yields "died of signal N".
inline QString InChild(const std::function<QString()>& body)
{
    int channel[2];
    if (pipe(channel) != 0)
        return QStringLiteral("no pipe");
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const QByteArray text = body().toUtf8();
        const bool sent = write(channel[1], text.constData(), text.size()) == text.size();
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    QByteArray text;
    char buffer[4096];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, got);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status))
        return QStringLiteral("died of signal %1").arg(WTERMSIG(status));
    return QString::fromUtf8(text);
}

// The user whose file permissions the permission tests rely on: root passes every permission
// check, so as root the child becomes the unprivileged "nobody".
struct PlainUser
{
    static constexpr uid_t Nobody = 65534;

    static bool isRoot() { return geteuid() == 0; }

    // Gives `path` to the plain user; a no-op when the tests already run as one.
    static bool own(const QString& path)
    {
        return !isRoot() || chown(path.toLocal8Bit().constData(), Nobody, Nobody) == 0;
    }

    // In a child, drops to the plain user (when root) before running `body`.
    static QString run(const std::function<QString()>& body)
    {
        return InChild([&] {
            if (isRoot() &&
                (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0))
                return QStringLiteral("could not become nobody");
            return body();
        });
    }
};
