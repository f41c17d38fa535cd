#pragma once

// The organisation save behind the register button of the organisation page.
namespace MAINADD1 {

// Checks the organisation page in its fixed order; at the first failure shows its
// message, puts the focus on the field and returns false (ErrorCount 1). Otherwise
// writes the whole record, shows I010, enables the organisation buttons and returns
// true. Database errors are not caught. FormMAIN1 must be loaded.
bool SaveTeamRecord();

} // namespace MAINADD1
