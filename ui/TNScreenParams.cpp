/*
 * Shows a summary of the loaded screen, read afresh from the screen's document at each refresh.
 * LoadScreen stores a pointer to the screen and ShowScreenInfo reads through it, so the panel
 * holds no values of its own. ShowScreenSettings refreshes for the loaded screen alone, and Forget
 * drops the pointer, after which a refresh does nothing. A language change runs the same refresh,
 * because captions and values share one HTML text.
 */
#include "TNScreenParams.h"

#include "AppFolder.h"
#include "NEditorHost.h"
#include "NFile.h"
#include "NLanguage.h"
#include "NqzFile.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

namespace {

// The picture label's fixed size in pixels; a picture of other proportions is stretched to it.
constexpr int CardWidth = 198;
constexpr int CardHeight = 130;
// The list of colour modes: 0 single colour, 1 dual colour.
const QString ColourList = QStringLiteral("color");

} // namespace

TNScreenParams::TNScreenParams(NEditorHost& host, QWidget* parent) : NParamPanel(parent), m_host(host)
{
    setObjectName(QStringLiteral("TNScreenParams"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    AdvPanel1 = new QGroupBox(this);
    AdvPanel1->setObjectName(QStringLiteral("AdvPanel1"));
    auto* basic = new QHBoxLayout(AdvPanel1);
    BasicLabel = new QLabel(AdvPanel1);
    BasicLabel->setObjectName(QStringLiteral("BasicLabel"));
    BasicLabel->setTextFormat(Qt::RichText);
    BasicLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    CardImage = new QLabel(AdvPanel1);
    CardImage->setObjectName(QStringLiteral("CardImage"));
    CardImage->setFixedSize(CardWidth, CardHeight);
    CardImage->setScaledContents(true);
    CardImage->setPixmap(QPixmap(QStringLiteral(":/icons/screen.png")));
    basic->addWidget(BasicLabel, 1);
    basic->addWidget(CardImage);
    row->addWidget(AdvPanel1);
    row->addStretch(1);
}

QString TNScreenParams::Text(const QString& key) const
{
    return m_host.Language().GetParam(key);
}

QString TNScreenParams::CardImagePath(const QString& modelName)
{
    // The letter S is added to the model name: model "AB" is looked for as Images/ABS.jpg.
    return AppFolder::resource(QStringLiteral("Images/") + modelName + QStringLiteral("S.jpg"));
}

void TNScreenParams::ShowScreenInfo()
{
    // Lets ReplaceLanguage run before the first LoadScreen and after Forget.
    if (!m_screen)
        return;
    const NqzFile& doc = m_screen->Document();
    const QString modelName = doc.GetCardName();
    const NLanguage& language = m_host.Language();
    // Any non-zero colour value picks entry 1 of the list, so a 3 reads the same as a 1.
    const QString colour = language.GetListParam(ColourList, doc.color ? 1 : 0);
    // The texts come from a language file and the model table: escaped, so
    // that none of them can become markup.
    const QString html = QStringLiteral("&nbsp;") + Text(QStringLiteral("Module")).toHtmlEscaped() + QStringLiteral(" : ")
                         + modelName.toHtmlEscaped() + QStringLiteral("<br>")
                         + Text(QStringLiteral("ScreenWidth")).toHtmlEscaped() + QStringLiteral(" : ")
                         + QString::number(doc.width) + QStringLiteral("<br>")
                         + Text(QStringLiteral("ScreenHeight")).toHtmlEscaped() + QStringLiteral(" : ")
                         + QString::number(doc.height) + QStringLiteral("<br>")
                         + Text(QStringLiteral("ScreenColor")).toHtmlEscaped() + QStringLiteral(" : ")
                         + colour.toHtmlEscaped();
    BasicLabel->setText(QStringLiteral("<div style=\"line-height:120%\">") + html + QStringLiteral("</div>"));

    // A model without its own picture keeps the one shown before.
    const QString path = CardImagePath(modelName);
    // Both a missing file and one that Qt cannot decode leave the label's pixmap as it is.
    if (QFileInfo(path).isFile()) {
        const QPixmap picture(path);
        if (!picture.isNull())
            CardImage->setPixmap(picture);
    }
}

void TNScreenParams::ReplaceLanguage()
{
    ShowScreenInfo();
    // Set here and not in ShowScreenInfo, since the title must change even while no screen is
    // loaded.
    AdvPanel1->setTitle(Text(QStringLiteral("ScreenParameters")));
}

void TNScreenParams::LoadScreen(NFile& screen)
{
    m_screen = &screen;
    ShowScreenInfo();
}

void TNScreenParams::ShowScreenSettings(const NFile& screen)
{
    if (&screen == m_screen)
        ShowScreenInfo();
}

void TNScreenParams::Forget(const NFile& screen)
{
    // Only the pointer goes; the last summary stays in view until another screen is loaded.
    if (&screen == m_screen)
        m_screen = nullptr;
}
