// Standard input, output and error as descriptors 0, 1 and 2. A program started with one of them
// closed would hand that number to the next descriptor it opens (the X connection, say), and
// its output would then go there.
#pragma once

/// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed (read-only for 0,
/// write-only for 1 and 2), leaving open ones as they are. Returns 0, or the errno of the open
/// that failed.
int openStandardStreams();
