/*
 * Keeps a card's properties, at most one per name and parameter list, and reads cards from text or
 * a file. fromByteArray opens a card at BEGIN:VCARD, feeds each inner line to
 * vCardProperty::fromByteArray, and keeps the card at END:VCARD. fromFile reads at most
 * kMaxFileSize bytes before parsing.
 */
#include "shell/vCard.h"

#include <QDebug>
#include <QFile>

#include "shell/VLogged.h"

// A property with the same name and parameters replaces the old one in its place, so the order
// stays as first added.
void vCard::addProperty(const vCardProperty& property) {
  for (vCardProperty& existing : m_properties) {
    if (existing.name() == property.name() && existing.params() == property.params()) {
      existing = property;
      return;
    }
  }
  m_properties.append(property);
}

void vCard::addProperties(const QList<vCardProperty>& properties) {
  for (const vCardProperty& property : properties) addProperty(property);
}

// Returns the first property of that name. When strict, its parameters must also be equal. With no
// match it returns a default-constructed property.
vCardProperty vCard::property(const QString& name, const QList<vCardParam>& params,
                              bool strict) const {
  for (const vCardProperty& property : m_properties) {
    if (property.name() != name) continue;
    if (strict && property.params() != params) continue;
    return property;
  }
  return vCardProperty();
}

QList<vCard> vCard::fromByteArray(const QByteArray& data) {
  QList<vCard> cards;
  bool inside = false;
  vCard current;
  for (const QByteArray& raw : data.split('\n')) {
    // simplified trims the line, so CRLF text still matches the markers.
    const QByteArray line = raw.simplified();
    if (!inside && line == "BEGIN:VCARD") {
      inside = true;
    } else if (line == "END:VCARD") {
      // An END without a BEGIN is ignored. A card still open when the data ends is dropped.
      if (!inside) continue;
      cards.append(current);
      current = vCard();
      inside = false;
    } else if (inside) {
      current.addProperties(vCardProperty::fromByteArray(line));
    }
  }
  return cards;
}

QList<vCard> vCard::fromFile(const QString& filename, bool* ok) {
  // ok stays false on every failure, so an empty list with ok true means a readable file without
  // cards.
  if (ok) *ok = false;
  QFile file(filename);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    qDebug() << Q_FUNC_INFO << "cannot open" << VLogged("path", filename) << file.errorString();
    return QList<vCard>();
  }
  // One byte past the limit tells an oversize file from one of exactly the limit.
  const QByteArray data = file.read(kMaxFileSize + 1);
  if (data.size() > kMaxFileSize || file.error() != QFileDevice::NoError) {
    qDebug() << Q_FUNC_INFO << "unreadable or oversize" << VLogged("path", filename);
    return QList<vCard>();
  }
  if (ok) *ok = true;
  return fromByteArray(data);
}
