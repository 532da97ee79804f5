// Counts the program's calls of the global operator new while counting is on. Linking
// spherarium_allocation_counter replaces the operator in the whole test executable.
#pragma once

/// While true, every operator new and new[] (no-throw forms too) adds one to countedAllocations.
extern bool countingAllocations;
extern long countedAllocations;
