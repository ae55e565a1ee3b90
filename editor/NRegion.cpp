/*
 * Keeps one document region, its tree node, its on-screen control and its parameter panel in step.
 * A geometry setter clamps the value, shows it in the parameter panel, applies it to the control
 * in zoomed pixels and then stores it in the document, where the getters read it. Render and
 * BuildSendData both use the host's renderer: Render only feeds the control, while BuildSendData
 * also stores the region's bytes in the document. The setters and Render do nothing for a kind
 * that IsKnownKind rejects.
 */
#include "NRegion.h"

#include "EditorLog.h"
#include "NBusyGuard.h"
#include "NDispData.h"
#include "NControl.h"
#include "NEditorHost.h"
#include "NFile.h"
#include "NLanguage.h"
#include "NPanel.h"
#include "NParamPanel.h"
#include "NProgram.h"
#include "NSetting.h"
#include "NqzFile.h"
#include "NqzProgram.h"
#include "NqzRegion.h"
#include "RegionData.h"
#include "TG_NWindow.h"

#include <QTreeWidgetItem>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

NControl& ControlOf(const NProgram& program)
{
    return program.Owner().Owner();
}

// No value means that the kind has no parameter panel; GetParamFrame then gives null and Select
// clears the parameter area.
std::optional<NControl::PanelKind> PanelOf(int kind)
{
    switch (kind) {
    case NRegion::Text: return NControl::TextPanel;
    case NRegion::Hypertext: return NControl::HypertextPanel;
    case NRegion::Time: return NControl::TimePanel;
    case NRegion::Clock: return NControl::ClockPanel;
    case NRegion::Countdown: return NControl::CountdownPanel;
    case NRegion::Temperature: return NControl::TemperaturePanel;
    default: return std::nullopt;
    }
}

} // namespace

QString NRegion::NameKey(int kind)
{
    switch (kind) {
    case Text: return QStringLiteral("text");
    case Hypertext: return QStringLiteral("hypertext");
    case Time: return QStringLiteral("time");
    case Clock: return QStringLiteral("Clock");
    case Countdown: return QStringLiteral("Count");
    case Temperature: return QStringLiteral("Temp");
    default: return {};
    }
}

int NRegion::ImageIndex(int kind)
{
    switch (kind) {
    case Text: return 2;
    case Hypertext: return 3;
    case Time: return 4;
    case Clock: return 16;
    case Countdown: return 23;
    case Temperature: return 25;
    default: return -1;
    }
}

NRegion::NRegion(NProgram& owner, int kind) : m_owner(owner)
{
    NControl& control = ControlOf(m_owner);
    NBusyGuard busy(control.Host());
    const int position = m_owner.GetRegionCount();
    m_doc = m_owner.Document().AddRegion(quint32(kind));
    const QString name = control.Text(NameKey(kind)) + QLatin1Char(' ') + QString::number(position);
    CreateNode(name);
    NControl::SetStateIndex(m_node.get(), position);
    // The defaults depend on the kind, which GetKind reads from the document region, so that has
    // to exist by now.
    SetDefaultAttributes();
    m_doc->name = name;
    control.SelectNode(m_node.get());
    // The control comes last, because its constructor at once reads the region's zoom and
    // geometry, which go through m_owner and m_doc.
    m_control = new NPanel(*this);
}

NRegion::NRegion(NProgram& owner, NqzRegion* document) : m_owner(owner), m_doc(document)
{
    NBusyGuard busy(ControlOf(m_owner).Host());
    CreateNode(m_doc->name);
    NControl::SetStateIndex(m_node.get(), m_owner.GetRegionCount());
    m_control = new NPanel(*this);
}

NRegion::~NRegion()
{
    // The panels let go while the region is still whole, and m_doc goes last because the getters
    // read it.
    ControlOf(m_owner).ForgetInPanels(*this);
    delete m_control.data();
    m_node.reset();
    // Dropping the document region's handle destroys it.
    m_owner.Document().RemoveRegion(m_doc);
}

NPanel* NRegion::Control() const
{
    return m_control.data();
}

void NRegion::CreateNode(const QString& name)
{
    m_node = std::make_unique<QTreeWidgetItem>(QStringList{name});
    if (const int image = ImageIndex(GetKind()); image >= 0)
        m_node->setData(0, NControl::ImageIndexRole, image);
    m_owner.Node()->addChild(m_node.get());
}

void NRegion::SetDefaultAttributes()
{
    const int language = ControlOf(m_owner).Host().Settings().language;
    switch (GetKind()) {
    case Time: {
        m_doc->SetAttribute(QStringLiteral("showDate"), 1);
        m_doc->SetAttribute(QStringLiteral("showWeek"), 1);
        m_doc->SetAttribute(QStringLiteral("showTime"), 1);
        // -1 stands for a language that the cases below do not name; weekStyle is then not set
        // here at all.
        int weekStyle = -1;
        switch (language) {
        case NLanguage::SimplifiedChinese:
        case NLanguage::TraditionalChinese: weekStyle = 0; break;
        case NLanguage::Turkce: weekStyle = 3; break;
        case NLanguage::Iran: weekStyle = 4; break;
        case NLanguage::English:
        case NLanguage::Japanese:
        case NLanguage::Russian:
        case NLanguage::Spanish:
        case NLanguage::Polish: weekStyle = 1; break;
        default: break;
        }
        if (weekStyle >= 0)
            m_doc->SetAttribute(QStringLiteral("weekStyle"), weekStyle);
        break;
    }
    case Clock:
        m_doc->SetAttribute(QStringLiteral("HourRadius"), 1);
        m_doc->SetAttribute(QStringLiteral("HourHand"), 2);
        m_doc->SetAttribute(QStringLiteral("MinuteHand"), 1);
        m_doc->SetAttribute(QStringLiteral("SecondHand"), 0);
        break;
    case Countdown:
        m_doc->SetAttribute(QStringLiteral("Unit"), 8);
        m_doc->SetAttribute(QStringLiteral("dispLang"), language == NLanguage::SimplifiedChinese    ? 0
                                                        : language == NLanguage::TraditionalChinese ? 1
                                                                                                    : 2);
        break;
    default:
        break;
    }
}

int NRegion::GetKind() const { return int(m_doc->Type); }
int NRegion::GetX() const { return int(m_doc->RegionX); }
int NRegion::GetY() const { return int(m_doc->RegionY); }
int NRegion::GetWidth() const { return int(m_doc->RegionW); }
int NRegion::GetHeight() const { return int(m_doc->RegionH); }

qint64 NRegion::AreaLeft() const { return m_doc->GetMinX(); }
qint64 NRegion::AreaTop() const { return m_doc->GetMinY(); }
qint64 NRegion::AreaRight() const { return m_doc->GetMaxX(); }
qint64 NRegion::AreaBottom() const { return m_doc->GetMaxY(); }

int NRegion::GetZoom() const
{
    // A stored zoom outside 1 to 3 is pulled to the nearer end, so 0 gives 1 and 7 gives 3. The
    // control divides its pixels by this value, so it must not be 0.
    return std::clamp(int(m_owner.Owner().Document().preview), 1, 3);
}

bool NRegion::IsDualColor() const
{
    return m_owner.Owner().Document().color;
}

// The setters clamp into the area as the user expects; a value that would
// still be negative (a region wider than its area) stops at 0, as the
// document stores positions unsigned.
void NRegion::SetX(qint64 v)
{
    if (!IsKnownKind(GetKind()))
        return;
    // In an area from 0 to 64, a region 20 wide that is sent to 50 would end at 70, so it stops at
    // 44. One 80 wide would come to -16 and stops at 0.
    v = std::max(v, AreaLeft());
    if (v + GetWidth() > AreaRight())
        v = AreaRight() - GetWidth();
    v = std::max<qint64>(v, 0);
    // The panel is given the clamped value, so that it shows the position that gets stored and not
    // the one asked for.
    ShowPositionInPanel(0, v);
    const int zoom = GetZoom();
    if (m_control && m_control->x() / zoom != v)
        m_control->move(int(v) * zoom, m_control->y());
    m_doc->SetX(quint32(v));
}

void NRegion::SetY(qint64 v)
{
    if (!IsKnownKind(GetKind()))
        return;
    v = std::max(v, AreaTop());
    // The bottom limit comes second and wins: a region taller than its area ends up above AreaTop,
    // though not below 0.
    if (v + GetHeight() > AreaBottom())
        v = AreaBottom() - GetHeight();
    v = std::max<qint64>(v, 0);
    ShowPositionInPanel(1, v);
    const int zoom = GetZoom();
    if (m_control && m_control->y() / zoom != v)
        m_control->move(m_control->x(), int(v) * zoom);
    m_doc->SetY(quint32(v));
}

void NRegion::SetWidth(qint64 v)
{
    if (!IsKnownKind(GetKind()))
        return;
    // The right edge wins over MinimumSize: at x 60 in an area ending at 64, a width of 20 becomes
    // 4. The position is not moved to make room, so a caller that changes both sets X first.
    v = std::max<qint64>(v, MinimumSize);
    if (GetX() + v > AreaRight())
        v = AreaRight() - GetX();
    v = std::max<qint64>(v, 0);
    ShowPositionInPanel(2, v);
    const int zoom = GetZoom();
    if (m_control && m_control->width() / zoom != v)
        m_control->resize(int(v) * zoom, m_control->height());
    m_doc->SetWidth(quint32(v));
}

void NRegion::SetHeight(qint64 v)
{
    if (!IsKnownKind(GetKind()))
        return;
    v = std::max<qint64>(v, MinimumSize);
    // A region that starts at the area's bottom or beyond it comes to 0 or less here, and the next
    // limit makes that 0.
    if (GetY() + v > AreaBottom())
        v = AreaBottom() - GetY();
    v = std::max<qint64>(v, 0);
    ShowPositionInPanel(3, v);
    const int zoom = GetZoom();
    if (m_control && m_control->height() / zoom != v)
        m_control->resize(m_control->width(), int(v) * zoom);
    m_doc->SetHeight(quint32(v));
}

void NRegion::ClampToArea()
{
    const qint64 left = AreaLeft(), top = AreaTop(), right = AreaRight(), bottom = AreaBottom();
    qint64 x = std::max<qint64>(GetX(), left);
    qint64 y = std::max<qint64>(GetY(), top);
    qint64 w = GetWidth();
    qint64 h = GetHeight();
    // A region that sticks out goes right back to the left edge, not just as far as needed as in
    // SetX: in an area from 0 to 64, one 20 wide at 50 lands at 0. The width is still uncut here,
    // so a region wider than the area also starts at the left and is then cut to fill it.
    if (x + w > right)
        x = left;
    if (y + h > bottom)
        y = top;
    // The inner max covers an area whose right edge lies left of its left edge; a negative size
    // would turn into a huge one as quint32.
    w = std::min(w, std::max<qint64>(right - left, 0));
    h = std::min(h, std::max<qint64>(bottom - top, 0));
    // Written straight to the document and not through the setters, so a region of an unknown kind
    // is clamped as well.
    m_doc->SetX(quint32(x));
    m_doc->SetY(quint32(y));
    m_doc->SetWidth(quint32(w));
    m_doc->SetHeight(quint32(h));
    PlaceControl();
    // A smaller screen or a wider border moves the region while its panel
    // may be showing it.
    for (const auto& [tag, value] : {std::pair{0, x}, std::pair{1, y}, std::pair{2, w}, std::pair{3, h}})
        ShowPositionInPanel(tag, value);
}

void NRegion::PlaceControl()
{
    if (!m_control)
        return;
    const int zoom = GetZoom();
    m_control->setGeometry(GetX() * zoom, GetY() * zoom, GetWidth() * zoom, GetHeight() * zoom);
}

void NRegion::ShowPositionInPanel(int tag, qint64 value) const
{
    if (NParamPanel* panel = GetParamFrame())
        panel->ShowPosition(*this, tag, value);
}

NParamPanel* NRegion::GetParamFrame() const
{
    const std::optional<NControl::PanelKind> panel = PanelOf(GetKind());
    return panel ? ControlOf(m_owner).GetPanel(*panel) : nullptr;
}

void NRegion::Select()
{
    NControl& control = ControlOf(m_owner);
    NBusyGuard busy(control.Host());
    control.SelectNode(m_node.get());
    // Sets the index alone. SetCurrentRegion would call Select again, without end.
    m_owner.SetCurrentRegionIndex(GetIndex());
    if (m_control)
        TG_NWindow::PostPageLabel(m_owner.Owner().Window(), m_control->PageCount(), m_control->CurrentPage());
    if (const std::optional<NControl::PanelKind> kind = PanelOf(GetKind())) {
        if (NParamPanel* panel = control.GetPanel(*kind))
            panel->LoadRegion(*this);
        control.HostPanel(*kind);
    } else
        control.Host().SetParamFrame(nullptr);
}

bool NRegion::IsCurrent() const
{
    return GetIndex() == m_owner.GetCurrentRegionIndex();
}

int NRegion::GetIndex() const
{
    return m_owner.IndexOfRegion(this);
}

bool NRegion::Contains(qint64 px, qint64 py) const
{
    // The right and bottom edges lie outside: x 10 with width 5 holds 10 to 14. The sums are made
    // in 64 bits, so that a large position plus a size cannot overflow int.
    return GetX() <= px && px < qint64(GetX()) + GetWidth() && GetY() <= py && py < qint64(GetY()) + GetHeight();
}

// A hypertext region without a current item, and a region of an unknown
// kind, render nothing: the control keeps what it shows.
void NRegion::BuildSendData()
{
    NDispData& renderer = ControlOf(m_owner).Host().Renderer();
    QList<LanguageMessage> unreadable;
    const std::optional<QByteArray> data = RegionData::Build(renderer, *m_doc, IsDualColor(), &unreadable);
    // Comes before the test for data, so that the user hears of an unreadable file even when
    // nothing was built.
    ReportUnreadable(unreadable);
    if (!data)
        return;
    m_doc->regionData = *data;
    // The stream is taken now because the next region is built with the same renderer. Controls of
    // other kinds keep the pages of their last Render.
    if (GetKind() == Text && m_control)
        m_control->LoadPages(renderer.OutputStream());
}

void NRegion::Render()
{
    if (!m_control || !IsKnownKind(GetKind()))
        return;
    if (GetKind() == Hypertext) {
        const int item = m_doc->GetCurrentItemIndex();
        if (item < 0 || !m_doc->GetItem(item))
            return;
    }
    NDispData& renderer = ControlOf(m_owner).Host().Renderer();
    renderer.RenderRegion(*m_doc, IsDualColor());
    // An error does not stop here: whatever the renderer put out is still loaded into the control.
    if (!renderer.LastError().isEmpty())
        ReportUnreadable({renderer.LastError()});
    m_control->LoadPages(renderer.OutputStream());
}

// A picture or document that cannot be read renders as nothing; the user is
// told why in a tip, which does not stop the editing.
void NRegion::ReportUnreadable(const QList<LanguageMessage>& what)
{
    if (what.isEmpty())
        return;
    NEditorHost& host = ControlOf(m_owner).Host();
    // All messages share one tip, so two unreadable files add two lines under the heading instead
    // of one tip replacing the other.
    QString tip = host.Language().GetParam(QStringLiteral("FileNotReadable"));
    for (const LanguageMessage& message : what) {
        qCWarning(lcEditor) << message;
        tip += QLatin1Char('\n') + host.Language().Message(message);
    }
    host.ShowTip(tip);
}
