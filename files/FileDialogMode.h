#pragma once

// Which command the file-type chooser answers: the one that opened it last; None until then.
enum class FileDialogMode { None, Open, Save };
