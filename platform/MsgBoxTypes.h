#pragma once

// The kinds of message box: icon, buttons and the answer codes (6 Yes, 7 No,
// 1 OK, 2 Cancel). Modules name them in the refusals and questions they hand back
// without depending on the screens.
namespace MsgBox {

enum Icon { NoIcon, Information, Exclamation, Critical, Question };
enum Buttons { OK, OKCancel, YesNo, YesNoCancel };
enum Answer { AnsOK = 1, AnsCancel = 2, AnsYes = 6, AnsNo = 7 };

} // namespace MsgBox
