// Message boxes as the logic sees them: a kind, a text and a button set in, the
// button the user chose out. The desktop shows a real box; tests and the command line
// answer on their own.
#pragma once

#include <QString>

namespace quorvane::project {

enum class MessageKind { Information, Warning, Error, Confirmation };
enum class MessageButtons { Ok, Yes, YesNo, YesCancel, YesNoCancel, YesNoAbort };
enum class MessageAnswer { Ok, Yes, No, Cancel, Abort };

class MessageSink {
  public:
    virtual ~MessageSink() = default;
    virtual MessageAnswer showMessage(MessageKind kind, const QString& text,
                                      MessageButtons buttons) = 0;
};

}  // namespace quorvane::project
