#pragma once

#include "app/core/models/message_model.h"
#include "app/core/models/team_member_model.h"
#include "app/core/services/message_service.h"
#include "app/ui/kit/card_frame.h"
#include "app/ui/kit/desktop_dialog.h"
#include "app/ui/messages/approval_form.h"

#include <QAbstractButton>
#include <QList>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPushButton;

// One team member to choose in the approval dialog: the member's photo or initials and name,
// outlined in green while chosen.
class MemberChoice : public QAbstractButton {
    Q_OBJECT
public:
    MemberChoice(const TeamMemberModel& member, QWidget* parent = nullptr);
    void setChosen(bool chosen);
    bool isChosen() const { return m_chosen; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_name;
    bool m_chosen = false;
};

// The dialog that accepts a client's custom request: the name, price and duration of the
// service it becomes and, when the salon has active team members, the one who performs it.
// "Confirmer" hands the service read from the form to submit, with the button disabled while it
// runs; the dialog closes once it succeeded, and keeps what was typed, with the error, when it
// fails or the form does not read.
class ApproveRequestDialog : public CardFrame {
    Q_OBJECT
public:
    // The task it returns must not depend on the function object, which may be gone first.
    using Submit = std::function<QCoro::Task<>(MessageService::ApprovedService)>;

    // Opens the dialog over window; completes with true once the request is approved, with
    // nothing when the dialog was closed without.
    static QCoro::Task<std::optional<bool>> open(QWidget* window, MessageModel request,
                                                 QList<TeamMemberModel> members, Submit submit);

    ApproveRequestDialog(MessageModel request, QList<TeamMemberModel> members, Submit submit,
                         DialogHandle<bool> handle, QWidget* parent = nullptr);

private:
    void choose(int member);
    ApprovalForm form() const;
    void showError(const QString& text);
    QCoro::Task<> confirm();

    MessageModel m_request;
    QList<TeamMemberModel> m_members;
    Submit m_submit;
    DialogHandle<bool> m_handle;
    std::optional<int> m_chosen;

    QLineEdit* m_name;
    QLineEdit* m_price;
    QLineEdit* m_duration;
    QList<MemberChoice*> m_choices;
    QLabel* m_error;
    QPushButton* m_confirm;
};
