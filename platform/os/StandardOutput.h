#pragma once
// The standard output of a process: whether anybody still reads it.

namespace platform::os {

// True when the reading end of the descriptor has gone: the last reader of
// a pipe, or the peer of a socket, has closed it. False while it may still
// be read, and for files and terminals.
bool isOutputAbandoned(int fd);

}  // namespace platform::os
