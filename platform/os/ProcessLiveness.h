#pragma once
// Whether a process still runs, by its id. A process that has ended counts
// as gone at once, even while its parent has not yet reaped it.

namespace platform::os {

// False for an id that names no running process, including ids of zero or
// below (which name process groups, not processes).
bool isProcessAlive(long processId);

}  // namespace platform::os
