#pragma once

// The sentence that says, for one task (1 to 5) at one level of automation
// (1 to 10), who decides, what the operator sees and what the operator may
// still change; "Missing description" for any other pair.
const char* GetLevelDescription(int nTask, int nLevel);
