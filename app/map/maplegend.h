// SPDX-License-Identifier: GPL-3.0-or-later
// "Leyenda": what the map's box styles, colours and dashed edges mean, drawn as the map
// draws them.
#pragma once

#include <QWidget>

class MapLegend : public QWidget
{
    Q_OBJECT

public:
    explicit MapLegend(QWidget *parent = nullptr);
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    int rowHeight() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
