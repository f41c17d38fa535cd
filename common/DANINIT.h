#pragma once

// The constructor of the organisation record: writes a fresh row of 登録団体情報
// with every field at its default, replacing the current organisation's row when
// there is one (ownTeamQuery), and leaves CurrentTeamNo empty. Errors reach the caller.
void CreateDefaultTeamRecord();
