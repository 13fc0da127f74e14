import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.net.BindException;
import java.net.InetAddress;
import java.net.ServerSocket;
import java.nio.ByteBuffer;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.security.GeneralSecurityException;
import java.security.KeyFactory;
import java.security.KeyStore;
import java.security.PrivateKey;
import java.security.Security;
import java.security.cert.Certificate;
import java.security.cert.CertificateFactory;
import java.security.spec.PKCS8EncodedKeySpec;
import java.util.ArrayList;
import java.util.Base64;
import java.util.HexFormat;
import java.util.List;
import java.util.concurrent.ThreadLocalRandom;
import java.util.regex.Pattern;
import javax.net.ssl.KeyManagerFactory;
import javax.net.ssl.SSLContext;
import javax.net.ssl.TrustManagerFactory;

// What every Java peer of the tests needs to speak SSL 3.0 on loopback.
final class LegacySsl {
    private static final char[] NO_PASSWORD = {};

    // A PrivateKeyInfo's version and its algorithm, rsaEncryption (RFC 5208).
    private static final byte[] RSA_KEY_INFO =
        HexFormat.of().parseHex("020100300d06092a864886f70d0101010500");

    private LegacySsl() {}

    // Lifts this process's ban on old protocols, ciphers and certificates. The JDK reads these
    // properties once, so call this first.
    static void enable() {
        Security.setProperty("jdk.tls.disabledAlgorithms", "");
        Security.setProperty("jdk.certpath.disabledAlgorithms", "");
    }

    // A context that trusts every certificate of `trustFile` and presents the key and the
    // certificates (end entity first) that it finds in `identityFiles`, if any. All files are PEM.
    static SSLContext context(Path trustFile, Path... identityFiles)
        throws IOException, GeneralSecurityException {
        var trusted = emptyStore();
        for (var certificate : certificates(trustFile)) {
            trusted.setCertificateEntry("trusted" + trusted.size(), certificate);
        }
        var trustManagers = TrustManagerFactory.getInstance("PKIX");
        trustManagers.init(trusted);

        var identity = emptyStore();
        if (identityFiles.length > 0) {
            identity.setKeyEntry(
                "own", privateKey(identityFiles), NO_PASSWORD, certificates(identityFiles));
        }
        var keyManagers = KeyManagerFactory.getInstance(KeyManagerFactory.getDefaultAlgorithm());
        keyManagers.init(identity, NO_PASSWORD);

        var context = SSLContext.getInstance("TLS");
        context.init(keyManagers.getKeyManagers(), trustManagers.getTrustManagers(), null);
        return context;
    }

    // Listens on a free loopback port below 32768, where the gateway client wants its port.
    static ServerSocket listen() throws IOException {
        for (int attempt = 1;; ++attempt) {
            int port = ThreadLocalRandom.current().nextInt(20000, 32768);
            try {
                return new ServerSocket(port, 0, InetAddress.getLoopbackAddress());
            } catch (BindException taken) {
                if (attempt == 100) throw taken;
            }
        }
    }

    private static KeyStore emptyStore() throws IOException, GeneralSecurityException {
        var store = KeyStore.getInstance("JKS");
        store.load(null, null);
        return store;
    }

    private static Certificate[] certificates(Path... files)
        throws IOException, GeneralSecurityException {
        var factory = CertificateFactory.getInstance("X.509");
        var certificates = new ArrayList<Certificate>();
        for (var der : blocks("CERTIFICATE", files)) {
            certificates.add(factory.generateCertificate(new ByteArrayInputStream(der)));
        }
        return certificates.toArray(Certificate[]::new);
    }

    // The JDK reads an RSAPrivateKey only inside a PrivateKeyInfo.
    static PrivateKey privateKey(Path... files)
        throws IOException, GeneralSecurityException {
        byte[] key = blocks("RSA PRIVATE KEY", files).get(0);
        int contentLength = RSA_KEY_INFO.length + 4 + key.length;
        var info = ByteBuffer.allocate(4 + contentLength);
        info.putShort((short) 0x3082).putShort((short) contentLength).put(RSA_KEY_INFO);
        info.putShort((short) 0x0482).putShort((short) key.length).put(key);
        return KeyFactory.getInstance("RSA").generatePrivate(new PKCS8EncodedKeySpec(info.array()));
    }

    private static List<byte[]> blocks(String label, Path... files) throws IOException {
        var pattern = Pattern.compile("-----BEGIN " + label + "-----([^-]*)-----END");
        var blocks = new ArrayList<byte[]>();
        for (var file : files) {
            var match = pattern.matcher(Files.readString(file, StandardCharsets.ISO_8859_1));
            while (match.find()) blocks.add(Base64.getMimeDecoder().decode(match.group(1)));
        }
        return blocks;
    }
}
