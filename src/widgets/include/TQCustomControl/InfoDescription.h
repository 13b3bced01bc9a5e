#pragma once
// One title-and-content line of an information panel with optional detail
// lines below it. While the line has details an arrow button at its right
// end shows or hides them, growing or shrinking the parent and grandparent
// by a fixed offset.
#include "TQCustomControl/TQCustomControlExport.h"

#include <QMap>
#include <QString>
#include <QWidget>

class QGridLayout;
class QLabel;
class CPureImageBtn;

class TQCUSTOMCONTROL_EXPORT CInfoDescription : public QWidget {
    Q_OBJECT
public:
    explicit CInfoDescription(QWidget* parent = nullptr);
    CInfoDescription(const QString& title, const QString& content, QWidget* parent = nullptr);
    ~CInfoDescription() override;

    void InitControl();
    void SetMainTitle(const QString& title, const QString& content);
    void SetContent(const QString& content);
    void SetOffsetHeight(int height);
    void SetColoumnMinWidth(int column, int width);
    void AddDetail(const QString& title, const QString& content);
    void AddDetail(CInfoDescription* detail, int number);
    CInfoDescription* GetDetail(int number) const;
    QMap<int, CInfoDescription*>& GetDetials();
    void RemoveInfo(int number);
    void SetDetailVisible(bool visible);
    void SetControlLayout();
    void CreateExpandBtn();
    void SetConnection();

    QLabel* Title() const { return m_pTitle; }
    QLabel* Content() const { return m_pContent; }
    CPureImageBtn* ExpandButton() const { return m_pExpandBtn; }

private:
    void Expand(bool checked);
    void GrowAncestors(int offset);

    QLabel* m_pTitle = nullptr;
    QLabel* m_pContent = nullptr;
    CPureImageBtn* m_pExpandBtn = nullptr;
    QMap<int, CInfoDescription*> m_mapDetails;
    int m_iOffsetHeight = 250;
    // Grid of the main line, rebuilt with the layout.
    QGridLayout* m_pTitleGrid = nullptr;
};
