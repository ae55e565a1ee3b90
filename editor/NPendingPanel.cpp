/*
 * Fills the panel with one centred label that names the panel it stands in for; ReplaceLanguage
 * sets the same English text in every language.
 */
#include "NPendingPanel.h"

#include <QLabel>
#include <QVBoxLayout>

NPendingPanel::NPendingPanel(const QString& panelName, QWidget* parent)
    : NParamPanel(parent), m_panelName(panelName), m_label(new QLabel(this))
{
    setObjectName(panelName);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label, 0, Qt::AlignCenter);
    ReplaceLanguage();
}

void NPendingPanel::ReplaceLanguage()
{
    m_label->setText(QStringLiteral("The %1 panel is not available in this build yet.").arg(m_panelName));
}
