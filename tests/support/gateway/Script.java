import java.util.ArrayList;
import java.util.HexFormat;
import java.util.List;

// What the stand-in does with one connection. GatewayScript in gateway.h explains the members.
final class Script {
    static final int NOWHERE = -1;

    List<Field> answer;  // null for the usual one
    byte[] tail = {};
    byte[] preamble;
    Integer announcedLength;
    List<String> chain = List.of("server", "root");
    String hangUp = "";
    boolean staysOpen;
    int trickleMs;
    int cutAt = NOWHERE;
    int corruptAt = NOWHERE;
    boolean revealsSecrets;

    // From words of the form KEY or KEY=VALUE.
    Script(List<String> words) {
        for (var word : words) {
            String[] pair = (word + "=").split("=", -1);
            String value = pair[1];
            switch (pair[0]) {
                case "answer" -> answer = new ArrayList<>();
                case "field" -> answer.add(Field.fromWord(value));
                case "tail" -> tail = HexFormat.of().parseHex(value);
                case "preamble" -> preamble = HexFormat.of().parseHex(value);
                case "announce" -> announcedLength = Integer.parseUnsignedInt(value);
                case "chain" -> chain = List.of(value.split(","));
                case "hangup" -> hangUp = value;
                case "stay" -> staysOpen = true;
                case "trickle" -> trickleMs = Integer.parseInt(value);
                case "cut" -> cutAt = Integer.parseInt(value);
                case "corrupt" -> corruptAt = Integer.parseInt(value);
                case "reveal" -> revealsSecrets = true;
                default -> throw new IllegalArgumentException(word);
            }
        }
    }

    boolean needsRelay() {
        return cutAt != NOWHERE || corruptAt != NOWHERE || revealsSecrets;
    }
}
