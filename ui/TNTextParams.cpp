/*
 * Edits a text region: its rectangle, effects, speeds and rich text. LoadRegion fills the controls
 * from the region's document, and the change handlers write back into that document. The text
 * takes one path: an edit reaches rveChange, which joins lines if the effect needs it, stores
 * content and plain text through SaveContent, and renders. Two flags keep the panel from answering
 * its own changes: m_loading mutes the text, effect and number handlers, m_styleUpdating the font
 * and colour ones. Code that changes the editor's document without meaning an edit must raise
 * m_loading first.
 */
#include "TNTextParams.h"

#include "AnsiCodec.h"
#include "CaptionRoom.h"
#include "EffectsBox.h"
#include "FormParts.h"
#include "LanguageList.h"
#include "MessageService.h"
#include "NEditorHost.h"
#include "NFile.h"
#include "NLanguage.h"
#include "NProgram.h"
#include "NRegion.h"
#include "NSetting.h"
#include "NqzFile.h"
#include "NqzRegion.h"
#include "RichTextFormat.h"
#include "RichTextInsert.h"
#include "RichTextPlainText.h"
#include "RichTextSingleLine.h"
#include "RichTextStyle.h"
#include "TNhfEditorForm.h"
#include "UiLog.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QStyle>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace {

// Each new display effect restarts this pause, so stepping quickly through the list renders once,
// after the last step.
constexpr int RenderPauseMs = 100;
constexpr int DwellAfterEffectZero = 10;

// The values index the arrays of edits in ShowPosition and EditXExit, so their order must match
// those arrays. The four position tags must stay first and together, because LoadRegion loops from
// TagX to TagH.
enum Tag { TagX, TagY, TagW, TagH, TagDispSpeed, TagClearSpeed, TagDwell };

// The editor's normal text: Arial, red, in the smallest size of the list.
QFont NormalFont()
{
    return QFont(QStringLiteral("Arial"), TNTextParams::FontSizes()[0].points);
}

} // namespace

// The index into this table is what the document stores as FontSize and what EditSize selects, so
// the entries must keep their order and match the translated list. Each row gives the points, bold
// or not, the screen height the size needs, and the index to use on a lower screen, with -1 where
// there is no substitute.
const std::array<TNTextParams::FontSize, TNTextParams::FontSizeCount>& TNTextParams::FontSizes()
{
    static const std::array<FontSize, FontSizeCount> sizes{{
        {10, false, 0, -1},
        {24, false, 32, 2},
        {18, false, 24, 0},
        {36, false, 48, 1},
        {10, true, 24, 0},
        {18, true, 0, -1},
        {24, true, 32, 2},
    }};
    return sizes;
}

// Takes at most one step to a substitute. Index 3 (36 points) needs a height of 48; on a screen 32
// high it becomes index 1 (24 points), which needs just 32. An index outside the table comes back
// unchanged.
int TNTextParams::FitFontSize(int index, int screenHeight)
{
    if (index < 0 || index >= FontSizeCount)
        return index;
    const FontSize& size = FontSizes()[index];
    return size.otherwise >= 0 && screenHeight < size.needsHeight ? size.otherwise : index;
}

TNTextParams::TNTextParams(NEditorHost& host, QWidget* parent) : NParamPanel(parent), m_host(host)
{
    setObjectName(QStringLiteral("TNTextParams"));
    m_renderDelay.setSingleShot(true);
    m_renderDelay.setInterval(RenderPauseMs);
    // The region is looked up when the pause ends, not when it starts. LoadRegion and Forget
    // therefore stop the timer, or a pause begun for one region would render another.
    connect(&m_renderDelay, &QTimer::timeout, this, [this] {
        if (m_region)
            m_region->Render();
    });
    // BuildMenu and ResetEditor both work on rve, which BuildLayout creates.
    BuildLayout();
    BuildMenu();
    ResetEditor();
    CaptionRoom::FitLists(this);
}

QLineEdit* TNTextParams::PositionEdit(int tag)
{
    QLineEdit* edit = FormParts::NumberEdit(this, 4);
    edit->setProperty("Tag", tag);
    // editingFinished comes on Enter or when the focus leaves, so a half-typed number is not
    // applied.
    connect(edit, &QLineEdit::editingFinished, this, [this, tag] { EditXExit(tag); });
    return edit;
}

void TNTextParams::BuildLayout()
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);

    AdvPanel1 = new QGroupBox(this);
    AdvPanel1->setObjectName(QStringLiteral("AdvPanel1"));
    auto* rect = new QGridLayout(AdvPanel1);
    LabelX = new QLabel(AdvPanel1);
    LabelY = new QLabel(AdvPanel1);
    LabelW = new QLabel(AdvPanel1);
    LabelH = new QLabel(AdvPanel1);
    EditX = PositionEdit(TagX);
    EditY = PositionEdit(TagY);
    EditW = PositionEdit(TagW);
    EditH = PositionEdit(TagH);
    const QList<QPair<QLabel*, QLineEdit*>> positions{{LabelX, EditX}, {LabelY, EditY}, {LabelW, EditW}, {LabelH, EditH}};
    for (int i = 0; i < positions.size(); ++i) {
        // The edits were created as children of the panel; adding them to this grid makes them
        // children of AdvPanel1, so disabling that group below disables them too.
        rect->addWidget(positions[i].first, i, 0);
        rect->addWidget(positions[i].second, i, 1);
    }
    AdvPanel1->setEnabled(false);
    row->addWidget(AdvPanel1);

    AdvPanel2 = new EffectsBox(this);
    AdvPanel2->setObjectName(QStringLiteral("AdvPanel2"));
    // Copies the box's control pointers into this panel's own members. It must come before the
    // first use of ClearSpeed, DispEffects and the others below.
    EffectsControls::operator=(*AdvPanel2);
    // These two captions are never translated.
    Label1 = new QLabel(QStringLiteral("颜色"), AdvPanel2);
    Label2 = new QLabel(QStringLiteral("字体"), AdvPanel2);
    EditColor = new QComboBox(AdvPanel2);
    EditColor->setObjectName(QStringLiteral("EditColor"));
    EditSize = new QComboBox(AdvPanel2);
    EditSize->setObjectName(QStringLiteral("EditSize"));
    AdvPanel2->AddRow(Label1, EditColor);
    AdvPanel2->AddRow(Label2, EditSize);
    // The clear speed is kept in the document but never offered.
    ClearSpeed->setVisible(false);
    ClearSpeedUnit->setVisible(false);
    row->addWidget(AdvPanel2);

    AdvPanel3 = new QWidget(this);
    AdvPanel3->setObjectName(QStringLiteral("AdvPanel3"));
    auto* editorBox = new QHBoxLayout(AdvPanel3);
    editorBox->setContentsMargins(0, 0, 0, 0);
    rve = new QTextEdit(AdvPanel3);
    rve->setObjectName(QStringLiteral("rve"));
    rve->setFrameShape(QFrame::NoFrame);
    // Pasted text comes in without its formatting and takes the format at the caret.
    rve->setAcceptRichText(false);
    RichTextStyle::ShowAsLeds(rve);
    // Lets eventFilter see Return before the editor does.
    rve->installEventFilter(this);
    // About twenty characters of the normal text stay in view however much
    // room the other groups ask for; a narrow window scrolls the panel.
    CaptionRoom::ShowsWhole(rve, QString(20, QLatin1Char('0')), NormalFont());
    editorBox->addWidget(rve);
    CodePageMark = new QLabel(AdvPanel3);
    CodePageMark->setObjectName(QStringLiteral("CodePageMark"));
    CodePageMark->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    CodePageMark->hide();
    editorBox->addWidget(CodePageMark, 0, Qt::AlignTop);
    row->addWidget(AdvPanel3, 1);

    // activated fires for a choice made by the user and not for setCurrentIndex, so filling the
    // lists from code does not run these handlers.
    connect(DispEffects, &QComboBox::activated, this, &TNTextParams::DispEffectsChange);
    connect(ClearEffects, &QComboBox::activated, this, &TNTextParams::ClearEffectsClick);
    // The signal passes the tag of the edited field, which EditXExit reads by the Tag values.
    connect(AdvPanel2, &EffectsBox::edited, this, &TNTextParams::EditXExit);
    connect(EditSize, &QComboBox::activated, this, &TNTextParams::EditSizeClick);
    connect(EditColor, &QComboBox::activated, this, &TNTextParams::EditColorClick);
    connect(rve, &QTextEdit::textChanged, this, &TNTextParams::rveChange);
    connect(rve, &QTextEdit::currentCharFormatChanged, this, &TNTextParams::rveCurTextStyleChanged);
}

void TNTextParams::BuildMenu()
{
    editMenu = new QMenu(this);
    N1 = editMenu->addAction(QString());
    N4 = editMenu->addAction(QString());
    N5 = editMenu->addAction(QString());
    N6 = editMenu->addAction(QString());
    editMenu->addSeparator();
    N7 = editMenu->addAction(QString());
    editMenu->addSeparator();
    N8 = editMenu->addAction(QString());
    // The position in this list is the tag that N1Click passes on: 0 undo, 1 copy, 2 paste, 3 cut.
    // A reordering here changes which command an entry runs.
    const QList<QAction*> edits{N1, N4, N5, N6};
    for (int tag = 0; tag < edits.size(); ++tag)
        connect(edits[tag], &QAction::triggered, this, [this, tag] { N1Click(tag); });
    connect(N7, &QAction::triggered, this, &TNTextParams::InsertPicClick);
    connect(N8, &QAction::triggered, this, &TNTextParams::EditorClick);
    rve->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area such as QTextEdit the position is given in the viewport's coordinates, so
    // it is the viewport that maps it to the screen.
    connect(rve, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { editMenu->popup(rve->viewport()->mapToGlobal(at)); });
}

QString TNTextParams::Text(const QString& key) const
{
    return m_host.Language().GetParam(key);
}

int TNTextParams::ScreenHeight() const
{
    // Climbs from the region to its program and on to the screen, whose document holds the height.
    return m_region ? int(m_region->Owner().Owner().Document().height) : 0;
}

// An empty document in the normal text style.
void TNTextParams::ResetEditor()
{
    auto* document = new QTextDocument(rve);
    document->setDefaultFont(NormalFont());
    // Replacing the document can emit textChanged, which rveChange would store as an edit. The old
    // flag value is put back instead of false, because LoadContent calls this while a region is
    // still loading.
    const bool wasLoading = std::exchange(m_loading, true);
    RichTextStyle::ReplaceDocument(rve, document);
    m_loading = wasLoading;
}

void TNTextParams::ReplaceLanguage()
{
    // The direction is applied on each call, ahead of the language check, since the text order can
    // change while the language stays the same.
    const bool rightToLeft = m_host.Settings().TextOrder != 0;
    const Qt::LayoutDirection direction = rightToLeft ? Qt::RightToLeft : Qt::LayoutDirectionAuto;
    {
        const bool wasLoading = std::exchange(m_loading, true);
        QTextOption option = rve->document()->defaultTextOption();
        option.setTextDirection(direction);
        rve->document()->setDefaultTextOption(option);
        QTextBlockFormat paragraph;
        paragraph.setLayoutDirection(direction);
        // Reaches only the paragraph at the caret or those selected; the default option above
        // covers paragraphs without a direction of their own.
        rve->textCursor().mergeBlockFormat(paragraph);
        m_loading = wasLoading;
    }

    const int language = int(m_host.Settings().language);
    // The captions and lists below depend on the language alone, so they are left as they are
    // while it is unchanged.
    if (language == m_lastLanguage)
        return;

    AdvPanel1->setTitle(Text(QStringLiteral("RegionRect")));
    LabelX->setText(Text(QStringLiteral("OriginX")));
    LabelY->setText(Text(QStringLiteral("OriginY")));
    LabelW->setText(Text(QStringLiteral("RegionWidth")));
    LabelH->setText(Text(QStringLiteral("RegionHeight")));
    AdvPanel2->ReplaceLanguage(m_host.Language());
    N7->setText(Text(QStringLiteral("Pictrue")));
    N8->setText(Text(QStringLiteral("Table")));
    N1->setText(Text(QStringLiteral("Undo")));
    N4->setText(Text(QStringLiteral("Copy")));
    N5->setText(Text(QStringLiteral("Paste")));
    N6->setText(Text(QStringLiteral("Cut")));

    const bool wasLoading = std::exchange(m_loading, true);
    const NLanguage& texts = m_host.Language();
    // The lists are filled anew, so the selection is taken from the document; without a region the
    // fonts start at entry 0.
    AssignList(texts, EditSize, QStringLiteral("AllFontList"), m_doc ? int(m_doc->FontSize) : 0);
    if (m_doc)
        EditSize->setCurrentIndex(int(m_doc->FontSize));
    AssignList(texts, DispEffects, QStringLiteral("DisplayEffects2"), m_doc ? int(m_doc->DispEffect) : -1);
    AssignList(texts, ClearEffects, QStringLiteral("ClearEffects2"), m_doc ? int(m_doc->ClearEffect) : -1);
    FormParts::FillColours(EditColor, texts, 0);
    m_loading = wasLoading;
    // The mark's tooltip is a translated text and has to be built again.
    if (m_doc)
        ShowCodePageMark();

    m_lastLanguage = language;
}

void TNTextParams::SetAcceptsLineBreaks(bool accepts)
{
    m_acceptsLineBreaks = accepts;
}

void TNTextParams::ShowClearEnabled(quint32 dispEffect)
{
    // Only the controls are switched; the clear effect and speed in the document stay as they are.
    const bool enabled = !HasNoClearEffect(dispEffect);
    ClearEffects->setEnabled(enabled);
    ClearSpeed->setEnabled(enabled);
}

void TNTextParams::LoadRegion(NRegion& region)
{
    // When the same region is loaded again only its position is refreshed. The editor keeps its
    // document, and with it the caret and the undo steps.
    if (&region == m_region) {
        for (int tag = TagX; tag <= TagH; ++tag)
            ShowPosition(region, tag, tag == TagX ? region.GetX()
                                      : tag == TagY ? region.GetY()
                                      : tag == TagW ? region.GetWidth()
                                                    : region.GetHeight());
        return;
    }
    m_loading = true;
    // A render still waiting was meant for the former region.
    m_renderDelay.stop();
    m_region = &region;
    m_doc = &region.Document();
    // Each region starts afresh: a text that already holds characters outside the code page shows
    // the mark on loading and gives the tip at its first edit.
    m_lossReported = false;
    // A text region is always centred vertically once it has been shown.
    m_doc->VAlign = 2;

    EffectsBox::SelectCode(DispEffects, m_doc->DispEffect);
    SetAcceptsLineBreaks(!IsSingleLineEffect(m_doc->DispEffect));
    EffectsBox::SelectCode(ClearEffects, m_doc->ClearEffect);
    ShowClearEnabled(m_doc->DispEffect);

    EditX->setText(QString::number(region.GetX()));
    EditY->setText(QString::number(region.GetY()));
    EditW->setText(QString::number(region.GetWidth()));
    EditH->setText(QString::number(region.GetHeight()));
    DispSpeed->setText(QString::number(m_doc->DispSpeed));
    ClearSpeed->setText(QString::number(m_doc->ClearSpeed));
    DwellTime->setText(QString::number(m_doc->DwellTime));
    EditSize->setCurrentIndex(int(m_doc->FontSize));

    LoadContent();
    ShowCodePageMark();
    // The colour list follows the text at the caret, not the stored index.
    rveCurTextStyleChanged(rve->currentCharFormat());
    m_loading = false;
    m_styleUpdating = false;
}

// Content that is not a readable document of ours (written elsewhere, or
// damaged) is shown from the plain text and left untouched in the region
// until the user edits the text here.
void TNTextParams::LoadContent()
{
    // Emptying the editor first means that an empty region, or one whose content cannot be read,
    // does not show the former region's text.
    ResetEditor();
    if (m_doc->content.isEmpty())
        return;
    RichTextFormat::ReadResult read = RichTextFormat::read(m_doc->content);
    if (!read.ok()) {
        qCWarning(lcUi) << "region content shown from its plain text:" << read.error;
        // LoadRegion and EditorClick call this with m_loading raised, so the inserted text is not
        // saved over the stored content.
        QTextCursor(rve->document()).insertText(AnsiCodec::system().decode(m_doc->plainText));
        return;
    }
    // release gives up ownership of the document that was read.
    RichTextStyle::ReplaceDocument(rve, read.document.release());
}

void TNTextParams::ShowPosition(const NRegion& region, int tag, qint64 value)
{
    if (&region != m_region)
        return;
    QLineEdit* const edits[] = {EditX, EditY, EditW, EditH};
    if (tag < TagX || tag > TagH)
        return;
    const QString text = QString::number(value);
    // setText moves the cursor to the end and clears the field's undo history, so an equal text is
    // not set again.
    if (edits[tag]->text() != text)
        edits[tag]->setText(text);
}

void TNTextParams::Forget(const NRegion& region)
{
    if (&region != m_region)
        return;
    // The timer stops before the pointers go. The controls keep their last values, but with
    // m_region and m_doc null the handlers return without writing.
    m_renderDelay.stop();
    m_region = nullptr;
    m_doc = nullptr;
    CodePageMark->hide();
}

bool TNTextParams::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == rve && event->type() == QEvent::KeyPress && !m_acceptsLineBreaks) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Only the key is compared, not the modifiers, so Shift with Return is held back as well.
        // Line breaks that arrive by pasting do not pass here; rveChange joins them.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return NParamPanel::eventFilter(watched, event);
}

// Returns false only when the user declines, and then the document is untouched. With ask false it
// joins without a question. The join changes the document, so the callers raise m_loading around
// it.
bool TNTextParams::MakeSingleLine(bool ask)
{
    QTextDocument& document = *rve->document();
    if (ask && RichTextSingleLine::hasOtherItems(document)
        && !MessageService::instance().confirm(this, QString(), Text(QStringLiteral("ContentContainMultiLines"))))
        return false;
    RichTextSingleLine::apply(document);
    return true;
}

void TNTextParams::SaveContent()
{
    // Needs a loaded region. Content and plain text are both taken from the editor's present
    // document, so they describe the same text.
    m_doc->content = RichTextFormat::write(*rve->document());
    SavePlainText();
}

// The plain text is what the controller receives, so whatever rewrites the
// content (an edit here, the join into one line, the editor dialog) rewrites
// it from the editor, which then shows that content, by this one export.
void TNTextParams::SavePlainText()
{
    const AnsiCodec codec = AnsiCodec::system();
    const QString text = RichTextPlainText::toText(*rve->document());
    m_doc->plainText = codec.encode(text);
    ReportLostCharacters(codec, text);
}

// Said once in a tip, when the text starts to hold characters the code page
// lacks, not again on every key while it still does.
void TNTextParams::ReportLostCharacters(const AnsiCodec& codec, const QString& text)
{
    const bool lost = !codec.canEncode(text);
    // Typing three such characters in a row gives one tip; once they are all deleted, the next one
    // gives a tip again.
    if (lost && !m_lossReported) {
        const QString message = CodePageNotice(codec);
        qCWarning(lcUi).noquote() << message;
        m_host.ShowTip(message);
    }
    m_lossReported = lost;
    SetCodePageMark(codec, lost);
}

// The tip is gone in seconds while the LED window shows the text whole, so
// the mark stays for as long as the text is not stored as it shows.
void TNTextParams::ShowCodePageMark()
{
    // Checks the text in the editor and sets the mark alone: no tip appears and m_lossReported
    // does not change, so it can run on loading and on a language change.
    const AnsiCodec codec = AnsiCodec::system();
    SetCodePageMark(codec, !codec.canEncode(RichTextPlainText::toText(*rve->document())));
}

void TNTextParams::SetCodePageMark(const AnsiCodec& codec, bool lost)
{
    CodePageMark->setToolTip(lost ? CodePageNotice(codec) : QString());
    CodePageMark->setVisible(lost);
}

QString TNTextParams::CodePageNotice(const AnsiCodec& codec) const
{
    return Text(QStringLiteral("TextNotInCodePage")).arg(codec.codePage());
}

void TNTextParams::DispEffectsChange()
{
    if (m_loading || !m_region)
        return;
    const quint32 code = DispEffects->currentData().toUInt();
    if (IsSingleLineEffect(code)) {
        // A text already on one line is not edited by the join: its content,
        // also one not in our form, and its plain text stay as stored.
        const bool joins = !RichTextSingleLine::isOneLine(*rve->document());
        m_loading = true;
        if (!MakeSingleLine(true)) {
            // The document still holds the former effect at this point, so the list can be put
            // back from it when the user declines.
            EffectsBox::SelectCode(DispEffects, m_doc->DispEffect);
            m_loading = false;
            return;
        }
        SetAcceptsLineBreaks(false);
        m_loading = false;
        // rveChange was muted during the join, so the joined text has to be saved here.
        if (joins)
            SaveContent();
    } else {
        SetAcceptsLineBreaks(true);
    }
    if (code == 0) {
        // Only the list changes: the region's clear effect follows a click.
        ClearEffects->setCurrentIndex(1);
        if (DwellTime->text().toInt() == 0) {
            DwellTime->setText(QString::number(DwellAfterEffectZero));
            // setText does not emit editingFinished, so the handler is called directly to store
            // the new dwell time. m_loading must be down by now, or the call would return at once.
            EditXExit(TagDwell);
        }
    }
    // Stored only after the join was accepted; until then the former value serves as the way back.
    m_doc->DispEffect = code;
    ShowClearEnabled(code);
    m_renderDelay.start();
}

void TNTextParams::ClearEffectsClick()
{
    if (m_loading || !m_doc)
        return;
    // The clear effect is only stored; unlike the display effect it starts no render.
    m_doc->ClearEffect = ClearEffects->currentData().toUInt();
}

void TNTextParams::EditXExit(int tag)
{
    if (m_loading || !m_region)
        return;
    QLineEdit* const edits[] = {EditX, EditY, EditW, EditH, DispSpeed, ClearSpeed, DwellTime};
    if (tag < TagX || tag > TagDwell)
        return;
    QLineEdit* edit = edits[tag];
    // An empty or unreadable field counts as 0, so an emptied speed field becomes 1 and an emptied
    // position becomes 0.
    qint64 value = edit->text().toLongLong();
    const auto show = [edit](qint64 v) { edit->setText(QString::number(v)); };
    switch (tag) {
    case TagX: m_region->SetX(value); break;
    case TagY: m_region->SetY(value); break;
    case TagW: m_region->SetWidth(value); break;
    case TagH: m_region->SetHeight(value); break;
    // Held within 1 to 255, and the field shows the corrected number: 0 becomes 1 and 300 becomes
    // 255. This case and the two after it return without rendering; only a change of position
    // reaches Render below.
    case TagDispSpeed:
        if (value <= 0)
            show(value = 1);
        else if (value >= 256)
            show(value = 255);
        m_doc->DispSpeed = quint32(value);
        return;
    case TagClearSpeed:
        if (value <= 0)
            show(value = 1);
        m_doc->ClearSpeed = quint32(value);
        return;
    // Unlike the speeds, a dwell time of 0 is kept.
    case TagDwell:
        if (value >= 256)
            show(value = 255);
        m_doc->DwellTime = quint32(value);
        return;
    }
    m_region->Render();
}

void TNTextParams::ApplyToAllText(const QTextCharFormat& format)
{
    // A cursor of its own selects the text, so the user's caret and selection in the editor stay
    // where they are.
    QTextCursor all(rve->document());
    all.select(QTextCursor::Document);
    // Merging changes only the properties set in the format, so a new size leaves the colours
    // alone. The change to the text emits textChanged, through which rveChange saves and renders,
    // so the callers do neither themselves.
    all.mergeCharFormat(format);
    // Text typed next, also into an empty document, takes the format too.
    rve->mergeCurrentCharFormat(format);
}

void TNTextParams::EditSizeClick()
{
    if (EditSize->currentIndex() < 0 || m_styleUpdating || !m_region)
        return;
    // The list is moved to the size really used, so that list, text and document agree.
    // setCurrentIndex does not emit activated, so this handler is not entered again.
    const int index = FitFontSize(EditSize->currentIndex(), ScreenHeight());
    EditSize->setCurrentIndex(index);
    const FontSize& size = FontSizes()[std::size_t(index)];
    QTextCharFormat format;
    format.setFontPointSize(size.points);
    format.setFontWeight(size.bold ? QFont::Bold : QFont::Normal);
    ApplyToAllText(format);
    // The focus returns to the editor so that typing can go on, but only while the panel is in
    // view.
    if (isVisible())
        rve->setFocus();
    m_doc->FontSize = quint32(index);
    // A list without a selection has index -1, which is stored as 0.
    m_doc->FontColor = quint32(std::max(EditColor->currentIndex(), 0));
}

void TNTextParams::EditColorClick()
{
    if (m_styleUpdating || !m_region || EditColor->currentIndex() < 0)
        return;
    // The text takes the colour value kept in the entry's data, while the document stores the
    // entry's index.
    ApplyToAllText(RichTextStyle::Colour(EditColor->currentData().toUInt()));
    if (isVisible())
        rve->setFocus();
    m_doc->FontColor = quint32(EditColor->currentIndex());
}

void TNTextParams::rveChange()
{
    if (m_loading || !m_region)
        return;
    if (IsSingleLineEffect(m_doc->DispEffect)) {
        // Pasted line breaks are joined at once; the joining itself is not
        // another edit.
        m_loading = true;
        MakeSingleLine(false);
        m_loading = false;
    }
    // Comes after the join, so that content and plain text hold the joined line.
    SaveContent();
    m_region->Render();
}

// The colour list follows the caret; text without a colour of its own is in
// the normal style's red.
void TNTextParams::rveCurTextStyleChanged(const QTextCharFormat& format)
{
    // Mutes EditSizeClick and EditColorClick while the list follows the caret; moving the caret
    // must not recolour the text.
    m_styleUpdating = true;
    // If no entry matches, the result is negative and the list stays where it was.
    if (const int entry = RichTextStyle::ColourEntry(EditColor, format); entry >= 0)
        EditColor->setCurrentIndex(entry);
    m_styleUpdating = false;
}

void TNTextParams::N1Click(int tag)
{
    RichTextStyle::EditCommand(rve, tag);
}

void TNTextParams::InsertPicClick()
{
    // ChooseFile is supplied from outside; until it is set the menu entry does nothing. An empty
    // path means that no file was picked.
    if (!ChooseFile)
        return;
    const QString filter = Text(QStringLiteral("Pictrue")) + QStringLiteral(" (*.gif *.jpg *.jpeg *.png *.bmp)");
    const QString path = ChooseFile(m_host.Settings().ProjectFolder, filter);
    if (!path.isEmpty())
        InsertFile(path);
}

bool TNTextParams::InsertFile(const QString& path)
{
    // The insertion works on the editor's document, so its textChanged leads to rveChange, which
    // saves and renders when a region is loaded.
    QTextCursor caret = rve->textCursor();
    return RichTextInsert::InsertFile(caret, path, this, m_host.Language());
}

// The "Table" entry: the editor dialog opens on a new table. Content the
// dialog rewrote is the region's text from now on, so the plain text follows
// it; content it left alone keeps the plain text as stored.
void TNTextParams::EditorClick()
{
    if (!m_region)
        return;
    // Kept for the comparison below: whether the plain text is rewritten depends on the content
    // having changed, not on how the dialog was closed.
    const QByteArray before = m_doc->content;
    NStreamEdit edit{m_doc->content, int(m_doc->VAlign), IsSingleLineEffect(m_doc->DispEffect)};
    {
        // The inner block ends the dialog's life before the content is loaded back into this
        // editor.
        TNhfEditorForm form(this, m_host.Language(), m_host.Settings().ProjectFolder, edit);
        form.ChooseFile = ChooseFile;
        form.tmNewClick();
        form.exec();
    }
    // Reloading fills the editor but is not an edit; without the flag rveChange would write the
    // content back.
    m_loading = true;
    LoadContent();
    rveCurTextStyleChanged(rve->currentCharFormat());
    m_loading = false;
    // Must follow LoadContent, because the plain text is exported from the editor, which until
    // then shows the old content.
    if (m_doc->content != before)
        SavePlainText();
    // Taken back from the edit data, so a vertical alignment set there replaces the centring that
    // LoadRegion stored.
    m_doc->VAlign = quint32(edit.valign);
    m_region->Render();
}
