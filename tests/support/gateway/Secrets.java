import java.io.ByteArrayOutputStream;
import java.nio.ByteBuffer;
import java.security.GeneralSecurityException;
import java.security.MessageDigest;
import java.security.PrivateKey;
import java.util.Arrays;
import java.util.List;
import javax.crypto.Cipher;
import javax.crypto.spec.SecretKeySpec;

// Works a connection's secrets out from its two recorded streams and the gateway's private key, as
// RFC 6101 derives them for SSL_RSA_WITH_RC4_128_SHA.
final class Secrets {
    private static final int HANDSHAKE_RECORD = 22;
    private static final int CLIENT_KEY_EXCHANGE = 16;
    private static final byte[] FINISHED_HEADER = {20, 0, 0, 36};
    private static final int RANDOM_SIZE = 32;
    private static final int SERVER_RANDOM_OFFSET = 5 + 4 + 2;
    private static final int MASTER_SIZE = 48;
    private static final int MAC_KEYS_SIZE = 2 * 20;
    private static final int CIPHER_KEY_SIZE = 16;

    private Secrets() {}

    // The pre-master secret, the master secret, and the block of the four record keys.
    static List<byte[]> recover(byte[] fromClient, byte[] fromGateway, PrivateKey key)
        throws GeneralSecurityException {
        var client = ByteBuffer.wrap(fromClient);
        client.get();  // the mode byte
        byte[] clientRandom = challengeOfSsl2Hello(take(client, client.getShort() & 0x7FFF));
        byte[] serverRandom =
            take(ByteBuffer.wrap(fromGateway).position(SERVER_RANDOM_OFFSET), RANDOM_SIZE);

        var handshake = new ByteArrayOutputStream();
        while (client.get(client.position()) == HANDSHAKE_RECORD) {
            handshake.writeBytes(nextRecord(client));
        }
        var rsa = Cipher.getInstance("RSA/ECB/PKCS1Padding");
        rsa.init(Cipher.DECRYPT_MODE, key);
        byte[] preMaster = rsa.doFinal(keyExchange(ByteBuffer.wrap(handshake.toByteArray())));
        byte[] master = expand(preMaster, clientRandom, serverRandom, MASTER_SIZE);
        byte[] keys =
            expand(master, serverRandom, clientRandom, MAC_KEYS_SIZE + 2 * CIPHER_KEY_SIZE);

        // A search for the wrong secrets would find nothing, so try them on the client's Finished.
        nextRecord(client);
        var rc4 = Cipher.getInstance("RC4");
        var clientKey = new SecretKeySpec(keys, MAC_KEYS_SIZE, CIPHER_KEY_SIZE, "RC4");
        rc4.init(Cipher.DECRYPT_MODE, clientKey);
        if (!Arrays.equals(rc4.doFinal(nextRecord(client), 0, 4), FINISHED_HEADER)) {
            throw new GeneralSecurityException("the keys do not open the client's Finished");
        }
        return List.of(preMaster, master, keys);
    }

    private static byte[] challengeOfSsl2Hello(byte[] hello) {
        int length = ByteBuffer.wrap(hello).getShort(7);
        var random = new byte[RANDOM_SIZE];
        System.arraycopy(hello, hello.length - length, random, RANDOM_SIZE - length, length);
        return random;
    }

    private static byte[] nextRecord(ByteBuffer stream) {
        take(stream, 3);
        return take(stream, stream.getShort());
    }

    private static byte[] keyExchange(ByteBuffer messages) {
        while (true) {
            int typeAndLength = messages.getInt();
            byte[] body = take(messages, typeAndLength & 0xFFFFFF);
            if (typeAndLength >>> 24 == CLIENT_KEY_EXCHANGE) return body;
        }
    }

    private static byte[] expand(byte[] secret, byte[] first, byte[] second, int length)
        throws GeneralSecurityException {
        var output = new ByteArrayOutputStream();
        for (int round = 0; output.size() < length; ++round) {
            var salt = new byte[round + 1];
            Arrays.fill(salt, (byte) ('A' + round));
            output.writeBytes(digest("MD5", secret, digest("SHA-1", salt, secret, first, second)));
        }
        return Arrays.copyOf(output.toByteArray(), length);
    }

    private static byte[] digest(String name, byte[]... parts) throws GeneralSecurityException {
        var digest = MessageDigest.getInstance(name);
        for (var part : parts) digest.update(part);
        return digest.digest();
    }

    private static byte[] take(ByteBuffer from, int count) {
        var bytes = new byte[count];
        from.get(bytes);
        return bytes;
    }
}
