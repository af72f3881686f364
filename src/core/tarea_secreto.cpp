/*
 * Makes, installs and checks the secret that lets an unattended start log in without a password.
 * SecretoTareaPendiente writes a fresh random secret to a private file beside the secret file;
 * Confirmar renames it into place and only then stores its hash with GrabaCfg, while dropping it
 * unconfirmed deletes the new file. VerificarSecretoTarea reads the file back only when
 * LeerArchivoPrivado accepts its owner, mode and size, and compares its hash with the stored one
 * through MismaClave. CrearSecretoTarea does the make-and-confirm steps in one call.
 */
#include "core/tarea_secreto.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include "core/command_line.h"
#include "core/config_store.h"
#include "core/validar_usuario.h"
#include "platform/runtime/file_open.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/vb_runtime.h"

namespace core {

namespace {

const QString kClaveHash = QStringLiteral("TAREA_SECRETO_HASH");

// The file's content when it is a regular file of this user that no one else may read or write;
// nothing otherwise.
std::optional<QByteArray> LeerArchivoPrivado(const QString& ruta)
{
    const QByteArray nativo = QFile::encodeName(ruta);
    // O_NOFOLLOW makes the open fail when the last path component is a link; the checks below use
    // the opened descriptor, so they hold for the very file that is read.
    const int fd = ::open(nativo.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<QByteArray> contenido;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0 &&
        st.st_size < 4096) {
        QByteArray datos(qsizetype(st.st_size), '\0');
        const ssize_t leidos = ::read(fd, datos.data(), std::size_t(datos.size()));
        if (leidos == ssize_t(datos.size())) contenido = datos;
    }
    ::close(fd);
    return contenido;
}

}  // namespace

QString ArchivoSecretoTarea()
{
    const QString porDefecto = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                               QStringLiteral("/saldos_clientes/tarea.secret");
    return platform::Setting(QStringLiteral("Tarea/ArchivoSecreto"), porDefecto);
}

QString HashSecretoTarea(const QString& secreto)
{
    // Trimmed before hashing, so the newline the file ends with does not change the hash; toHex
    // gives 64 lowercase characters.
    return QString::fromLatin1(
        QCryptographicHash::hash(secreto.trimmed().toUtf8(), QCryptographicHash::Sha256).toHex());
}

SecretoTareaPendiente::SecretoTareaPendiente()
{
    QByteArray bytes(32, '\0');
    // The 32 bytes are filled as eight 32-bit words, making a 64-character hexadecimal secret.
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(bytes.data()),
                                         reinterpret_cast<quint32*>(bytes.data() + bytes.size()));
    const QString secreto = QString::fromLatin1(bytes.toHex());

    const QString ruta = ArchivoSecretoTarea();
    // When the folder cannot be made, temporal_ stays empty and ok() is false.
    if (!QDir().mkpath(QFileInfo(ruta).absolutePath())) return;
    // A new private file beside the secret file (so that putting it in place is a rename in the
    // same folder): created afresh, never through a link.
    for (int intento = 0; intento < 16 && temporal_.isEmpty(); ++intento) {
        // Up to 16 random names are tried; a name CreatePrivateFile cannot create is skipped for
        // the next.
        const QString nombre =
            ruta + QStringLiteral(".nuevo-") + QString::number(QRandomGenerator::system()->generate(), 16);
        QFile archivo(nombre);
        if (!platform::CreatePrivateFile(archivo)) continue;
        const QByteArray contenido = secreto.toLatin1() + '\n';
        const bool escrito = archivo.write(contenido) == contenido.size() && archivo.flush();
        archivo.close();
        // A failed write ends construction with the partial file removed and ok() false.
        if (!escrito) {
            QFile::remove(nombre);
            return;
        }
        temporal_ = nombre;
    }
    // Kept so that Confirmar can store this secret's hash.
    secreto_ = secreto;
}

SecretoTareaPendiente::~SecretoTareaPendiente()
{
    // Only an unconfirmed file is deleted; Confirmar empties temporal_, so the installed file
    // stays.
    if (!temporal_.isEmpty()) QFile::remove(temporal_);
}

bool SecretoTareaPendiente::Confirmar()
{
    if (temporal_.isEmpty()) return false;
    const QByteArray desde = QFile::encodeName(temporal_);
    const QByteArray hacia = QFile::encodeName(ArchivoSecretoTarea());
    // rename replaces the old file (or a link in its place) whole, never writing through it.
    if (::rename(desde.constData(), hacia.constData()) != 0) return false;
    // Cleared before the hash is stored so the destructor leaves the installed file alone. Until
    // GrabaCfg runs, the file and the stored hash differ and VerificarSecretoTarea answers false.
    temporal_.clear();
    GrabaCfg(kClaveHash, HashSecretoTarea(secreto_));
    return true;
}

bool CrearSecretoTarea()
{
    SecretoTareaPendiente secreto;
    return secreto.ok() && secreto.Confirmar();
}

bool VerificarSecretoTarea()
{
    // Only a start whose extra parameter is "1" is checked at all; every failed step below answers
    // false.
    if (vb::Trim(gParametroAdicional) != QLatin1String("1")) return false;
    const QString guardado = vb::Trim(Cfg(kClaveHash)).toLower();
    // A stored value of any other length cannot be a hash from HashSecretoTarea.
    if (guardado.size() != 64) return false;
    const std::optional<QByteArray> contenido = LeerArchivoPrivado(ArchivoSecretoTarea());
    if (!contenido) return false;
    const QString secreto = QString::fromLatin1(*contenido).trimmed();
    if (secreto.isEmpty()) return false;
    return MismaClave(HashSecretoTarea(secreto), guardado);
}

}  // namespace core
