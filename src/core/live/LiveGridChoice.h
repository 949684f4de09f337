#pragma once

#include "providers/CameraProvider.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// Which cameras the live grid shows, chosen before it opens: the cameras of the list that have
// a live view, at most as many as the grid has views. The cameras handed to preselect() come
// first (the one selected in the camera panel), and until the user picks cameras, the grid
// fills up with the cameras that are online, in the list's order, so that it is ready to
// watch at once.
class LiveGridChoice : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CameraProvider *cameras READ cameras WRITE setCameras NOTIFY camerasChanged)
    // {imei, name, online} per camera with a live view, in the list's order; it changes only
    // with the camera list, so a list view of it keeps its rows while cameras are chosen.
    Q_PROPERTY(QVariantList choices READ choices NOTIFY listChanged)
    // Counts the changes of the choice, for bindings of isChosen().
    Q_PROPERTY(int revision READ revision NOTIFY choicesChanged)
    // 2, 4 or 9.
    Q_PROPERTY(int gridSize READ gridSize WRITE setGridSize NOTIFY choicesChanged)
    Q_PROPERTY(int chosenCount READ chosenCount NOTIFY choicesChanged)
    Q_PROPERTY(bool full READ isFull NOTIFY choicesChanged)
public:
    explicit LiveGridChoice(QObject *parent = nullptr);

    CameraProvider *cameras() const { return m_cameras; }
    void setCameras(CameraProvider *cameras);
    QVariantList choices() const;
    int revision() const { return m_revision; }
    Q_INVOKABLE bool isChosen(const QString &imei) const { return m_chosen.contains(imei); }
    int gridSize() const { return m_gridSize; }
    void setGridSize(int size);
    int chosenCount() const { return int(m_chosen.size()); }
    bool isFull() const { return m_chosen.size() >= m_gridSize; }

    // These cameras first, then the others that are online, up to the grid's size.
    Q_INVOKABLE void preselect(const QStringList &imeis);
    // Chooses or leaves out a camera; false (and nothing changes) when the grid is full.
    Q_INVOKABLE bool toggle(const QString &imei);
    // The chosen cameras' records, in the list's order.
    Q_INVOKABLE QVariantList chosenCameras() const;

Q_SIGNALS:
    void camerasChanged();
    void choicesChanged();
    void listChanged();

private:
    QVariantList liveRecords() const;
    void fill();

    QPointer<CameraProvider> m_cameras;
    QStringList m_preselected;
    QStringList m_chosen;
    int m_gridSize = 4;
    // The user chose or left out a camera: the grid no longer fills up by itself.
    bool m_touched = false;
    int m_revision = 0;
};
