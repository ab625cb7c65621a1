/*
 * Implements the drop-down edit: a QToolButton child sits over the right edge of the QLineEdit,
 * and keyboard shortcuts and the button both end in OnCustomDlg. The picture mask works on two
 * paths that share the one FMask member: keystrokes that type a character go through TypeMasked,
 * which asks the mask for an insertion, while every other edit is judged by a TPictureValidator
 * installed by ApplyMask. ApplyMask must run after each change to the picture or to
 * UsePictureMask.
 */
#include "ComboEditDlg.h"

#include <QKeyEvent>
#include <QStyle>
#include <QToolButton>
#include <QValidator>

namespace {

// Edits other than typing (pasting, dropping, deleting) are kept only when the result
// can still grow into the mask.
class TPictureValidator final : public QValidator {
public:
    // FMask refers to the edit's own mask member rather than holding a copy; ApplyMask replaces
    // the validator each time the mask changes.
    TPictureValidator(const TPictureMask& mask, QObject* parent)
        : QValidator(parent), FMask(mask) {}
    // QLineEdit refuses an edit whose result is Invalid. With the mask "##", "1" is Intermediate,
    // "12" is Acceptable and "1a" is Invalid.
    State validate(QString& input, int&) const override {
        const std::string text = input.toStdString();
        if (FMask.Complete(text))
            return Acceptable;
        return FMask.Fits(text) ? Intermediate : Invalid;
    }

private:
    const TPictureMask& FMask;
};

// Pixel width of the button, also added to the size hint and reserved as the right text margin.
constexpr int ButtonWidth = 17;

} // namespace

// The button is a child of the edit, so it draws on top of the edit. NoFocus keeps the focus in
// the edit when the button is clicked, and ArrowCursor replaces the edit's text cursor over the
// button. Forwarding textChanged makes OnChange fire for setText as well as for typing.
TComboEditDlg::TComboEditDlg(QWidget* parent) : QLineEdit(parent), FButton(new QToolButton(this)) {
    FButton->setObjectName("Button");
    FButton->setArrowType(Qt::DownArrow);
    FButton->setFocusPolicy(Qt::NoFocus);
    FButton->setCursor(Qt::ArrowCursor);
    connect(FButton, &QToolButton::clicked, this, [this] { emit OnCustomDlg(this); });
    connect(this, &QLineEdit::textChanged, this, &TComboEditDlg::OnChange);
    PlaceButton();
}

std::string TComboEditDlg::Text() const {
    return text().toStdString();
}

void TComboEditDlg::SetText(const std::string& text) {
    setText(QString::fromStdString(text));
}

void TComboEditDlg::SetShowButton(bool show) {
    FShowButton = show;
    PlaceButton();
}

// A picture with unpaired brackets throws in the TPictureMask constructor before anything is
// assigned, so FMask and FPicture stay unchanged.
void TComboEditDlg::SetPictureMask(const std::string& picture) {
    FMask = TPictureMask(picture);
    FPicture = picture;
    ApplyMask();
}

void TComboEditDlg::SetUsePictureMask(bool use) {
    FUsePictureMask = use;
    ApplyMask();
}

// Removes whatever validator the edit has before installing a new one. No validator is installed
// while the mask is off or the picture is empty.
void TComboEditDlg::ApplyMask() {
    delete validator();
    setValidator(MaskActive() ? new TPictureValidator(FMask, this) : nullptr);
}

QSize TComboEditDlg::sizeHint() const {
    QSize size = QLineEdit::sizeHint();
    if (FShowButton)
        size.rwidth() += ButtonWidth;
    return size;
}

void TComboEditDlg::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    PlaceButton();
}

// The button is inset by the style's frame width on the right, top and bottom. With frame 1 and a
// 100×22 edit, it sits at x=82, y=1 and is 17×20. The right text margin keeps text from running
// under the button.
void TComboEditDlg::PlaceButton() {
    FButton->setVisible(FShowButton);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    FButton->setGeometry(width() - frame - ButtonWidth, frame, ButtonWidth, height() - 2 * frame);
    setTextMargins(0, 0, FShowButton ? ButtonWidth : 0, 0);
}

void TComboEditDlg::keyPressEvent(QKeyEvent* event) {
    const bool alt = event->modifiers() & Qt::AltModifier;
    // This check comes before any read-only test, so the owner is asked even when the field cannot
    // be edited.
    if ((event->key() == Qt::Key_F4 && !alt) ||
        (alt && (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up))) {
        event->accept();
        emit OnCustomDlg(this);
        return;
    }
    // A read-only field falls through to QLineEdit, which ignores the typing.
    if (MaskActive() && !isReadOnly() && TypeMasked(event))
        return;
    QLineEdit::keyPressEvent(event);
}

// Typing under the mask: a character goes in only where the text can still fit, and the
// literals the mask forces before it (the date separator after a full group) go in with
// it. Returns false for keys that are not typing, which the edit handles as usual.
bool TComboEditDlg::TypeMasked(QKeyEvent* event) {
    const QString typed = event->text();
    // Shift is allowed so capitals still count as typing; shortcut chords go to the edit.
    if (typed.size() != 1 || !typed[0].isPrint() ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    // The key is consumed even when the mask refuses the character, so a refused character simply
    // vanishes.
    event->accept();
    const QString current = text();
    // A selection is replaced: before is the text up to the selection's start and after is the
    // text past its end.
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int end = hasSelectedText() ? start + int(selectedText().size()) : start;
    // Only ASCII characters are offered to the mask, which matches single bytes; any other
    // character is refused. With the mask "##/##", "12" and '3' typed at the end, the insertion is
    // the date separator followed by "3".
    const std::optional<std::string> insertion =
        typed[0].unicode() < 0x80
            ? FMask.Insertion(current.left(start).toStdString(), typed[0].toLatin1(),
                              current.mid(end).toStdString())
            : std::nullopt;
    if (insertion)
        insert(QString::fromStdString(*insertion));
    return true;
}
