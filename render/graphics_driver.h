// The graphics driver's library, kept in memory to the end of the process.
#pragma once

/// Marks every loaded DRI driver (*_dri.so) as never to be unloaded. Mesa unloads its driver
/// before the leak checker runs at exit, and the driver's own allocations then show as leaks of
/// an unknown module that no suppression can name; kept loaded, they are the driver's. Call once
/// the GL context exists. For sanitizer builds and their tests; nothing else needs it.
void keepGraphicsDriverLoaded();
