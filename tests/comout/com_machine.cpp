/*
 * Plays a .COM program on a Unicorn CPU in 16-bit mode, with hooks standing in for the BIOS, the
 * speaker ports and the screen. RunViewer makes one Machine per call, and Run loads the program,
 * sets the registers, adds the hooks and starts the CPU. From then on control comes back only
 * through the hooks, which feed scripted keys, take a screen snapshot at each key read and record
 * cursor and sound in one ViewerRun. Whatever the hooks do not expect goes to Fail, which stores a
 * fault and stops the CPU. Run then adds the faults that show only at the end, such as unread
 * keys.
 */
#include "comout/com_machine.h"

#include <unicorn/unicorn.h>

namespace comout {

// Takes the character bytes only, so rows that differ just in attributes compare equal as text.
std::string Screen::Row(int row) const {
  std::string text;
  for (int col = 1; col <= 80; ++col) text += static_cast<char>(Char(row, col));
  return text;
}

namespace {

constexpr std::uint16_t kSegment = 0x1000;
// Real-mode addressing: the segment times 16, so offset 0x100 of the program is linear address
// 0x10100.
constexpr std::uint64_t kBase = std::uint64_t{kSegment} << 4;
constexpr std::uint64_t kSegmentSize = 0x10000;
constexpr std::uint64_t kProgramOffset = 0x100;
// Below the top of the segment: the word 0 DOS pushes, and the stub's calls.
constexpr std::uint64_t kStackFloor = 0xFF00;
// The ring routine's step counter (2 bytes) and position index (1 byte).
constexpr std::uint64_t kVariables = 0x217;
// One past the last byte. The program is loaded at 0x100, so these three bytes are at 0x117 to
// 0x119 of the file.
constexpr std::uint64_t kVariablesEnd = 0x21A;
constexpr std::uint64_t kVideoBytes = 4000;
constexpr std::uint64_t kInstructionBudget = 40'000'000;
constexpr int kIdlePollLimit = 200'000;

class Machine {
 public:
  Machine(const std::vector<ViewerKey>& keys, int videoMode)
      : keys_(keys), videoMode_(videoMode), video_(videoMode == 7 ? 0xB0000 : 0xB8000) {}
  // The engine is still null when Run gave up before opening it, as with a program that is too
  // large.
  ~Machine() {
    if (uc_ != nullptr) uc_close(uc_);
  }

  ViewerRun Run(std::string_view program);

 private:
  // Unicorn calls plain functions, so each hook is a static function that gets the machine back
  // from the user pointer Run registered.
  static void OnInterrupt(uc_engine*, std::uint32_t number, void* self) {
    static_cast<Machine*>(self)->Interrupt(number);
  }
  static std::uint32_t OnIn(uc_engine*, std::uint32_t port, int size, void* self) {
    return static_cast<Machine*>(self)->In(port, size);
  }
  static void OnOut(uc_engine*, std::uint32_t port, int size, std::uint32_t value, void* self) {
    static_cast<Machine*>(self)->Out(port, size, value);
  }
  static void OnWrite(uc_engine*, uc_mem_type, std::uint64_t address, int size, std::int64_t, void* self) {
    static_cast<Machine*>(self)->Write(address, size);
  }
  // Returning false tells Unicorn the access was not handled, which ends the run with an error.
  // Fail comes first, so its message with the address is kept instead of the emulator's general
  // one.
  static bool OnUnmapped(uc_engine*, uc_mem_type type, std::uint64_t address, int, std::int64_t, void* self) {
    auto* m = static_cast<Machine*>(self);
    m->Fail((type == UC_MEM_FETCH_UNMAPPED ? "fetch" : "access") + std::string(" of unmapped memory at ") +
            std::to_string(address));
    return false;
  }
  static bool OnInvalid(uc_engine*, void* self) {
    static_cast<Machine*>(self)->Fail("invalid instruction");
    return false;
  }

  // The first fault wins, since later ones may only follow from it. The instruction pointer is
  // given in decimal.
  void Fail(std::string what) {
    if (run_.fault.empty()) run_.fault = std::move(what) + " (ip " + std::to_string(Reg(UC_X86_REG_IP)) + ")";
    uc_emu_stop(uc_);
  }

  std::uint16_t Reg(uc_x86_reg reg) {
    std::uint16_t value = 0;
    uc_reg_read(uc_, reg, &value);
    return value;
  }
  void SetReg(uc_x86_reg reg, std::uint16_t value) { uc_reg_write(uc_, reg, &value); }
  // Bit 6 of the flags is the zero flag, through which the key-status service answers: set means
  // no key is waiting. The other flags are left alone.
  void SetZero(bool zero) {
    std::uint32_t flags = 0;
    uc_reg_read(uc_, UC_X86_REG_EFLAGS, &flags);
    flags = zero ? flags | 0x40u : flags & ~0x40u;
    uc_reg_write(uc_, UC_X86_REG_EFLAGS, &flags);
  }

  Screen ReadScreen() {
    Screen screen;
    uc_mem_read(uc_, video_, screen.bytes.data(), screen.bytes.size());
    return screen;
  }

  void Interrupt(std::uint32_t number);
  void Video();
  void Keyboard();
  std::uint32_t In(std::uint32_t port, int size);
  void Out(std::uint32_t port, int size, std::uint32_t value);
  void Write(std::uint64_t address, int size);

  uc_engine* uc_ = nullptr;
  std::vector<ViewerKey> keys_;
  std::size_t nextKey_ = 0;
  int idlePolls_ = 0;         // polls that found no key for the next key
  int pollsAfterLastKey_ = 0;
  int videoMode_;
  std::uint64_t video_;
  // Bits 0 and 1 start clear, so the first time the program sets both is counted as a beep.
  std::uint8_t port61_ = 0x30;
  bool divisorLow_ = true;
  std::uint16_t divisor_ = 0;
  ViewerRun run_;
};

void Machine::Interrupt(std::uint32_t number) {
  switch (number) {
    case 0x10: return Video();
    case 0x16: return Keyboard();
    case 0x20:
      // int 20h at offset 0 of the prefix: the near return of the exit.
      if (Reg(UC_X86_REG_CS) == kSegment && Reg(UC_X86_REG_IP) == 2) {
        run_.endedThroughPrefix = true;
        uc_emu_stop(uc_);
        return;
      }
      return Fail("int 20h from outside the prefix");
    default:
      return Fail("unexpected interrupt " + std::to_string(number));
  }
}

void Machine::Video() {
  const std::uint16_t ax = Reg(UC_X86_REG_AX);
  const std::uint16_t bx = Reg(UC_X86_REG_BX);
  const std::uint16_t dx = Reg(UC_X86_REG_DX);
  switch (ax >> 8) {
    case 0x02:
      if ((bx >> 8) != 0) return Fail("cursor set on a page other than 0");
      run_.cursorRow = dx >> 8;
      run_.cursorCol = dx & 0xFF;
      return;
    case 0x0F:
      // The answer has the column count in AH and the mode in AL. The line below clears BH, for
      // page 0, and keeps BL.
      SetReg(UC_X86_REG_AX, static_cast<std::uint16_t>((80 << 8) | videoMode_));
      SetReg(UC_X86_REG_BX, bx & 0x00FF);
      return;
    default:
      return Fail("unexpected video service " + std::to_string(ax >> 8));
  }
}

// Service 0 reads a key and moves on to the next; service 1 only looks, so the same key is still
// there for the read that follows. A read does not wait out the key's remaining idle polls.
void Machine::Keyboard() {
  const std::uint16_t ax = Reg(UC_X86_REG_AX);
  const bool more = nextKey_ < keys_.size();
  switch (ax >> 8) {
    case 0x00: {
      if (!more) return Fail("waited for a key after the last one");
      const ViewerKey& key = keys_[nextKey_++];
      idlePolls_ = 0;
      // Taken before the key is handed over, so entry i shows the screen as it was before key i
      // had any effect.
      run_.waits.push_back({ReadScreen(), run_.beeps, run_.cursorRow, run_.cursorCol});
      SetReg(UC_X86_REG_AX, static_cast<std::uint16_t>((key.scan << 8) | key.ch));
      return;
    }
    case 0x01: {
      if (!more) {
        // Ends a program that ignores its last key and keeps polling, with a clearer fault than
        // the spent instruction budget would give.
        if (++pollsAfterLastKey_ > kIdlePollLimit) Fail("kept polling after the last key");
        SetZero(true);
        return;
      }
      const ViewerKey& key = keys_[nextKey_];
      // With idlePolls at 2, the first two polls find nothing and the third reports the key. The
      // count starts again once the key is read.
      if (idlePolls_ < key.idlePolls) {
        ++idlePolls_;
        SetZero(true);
        return;
      }
      SetReg(UC_X86_REG_AX, static_cast<std::uint16_t>((key.scan << 8) | key.ch));
      SetZero(false);
      return;
    }
    default:
      return Fail("unexpected keyboard service " + std::to_string(ax >> 8));
  }
}

std::uint32_t Machine::In(std::uint32_t port, int size) {
  if (port == 0x61 && size == 1) return port61_;
  Fail("unexpected read of port " + std::to_string(port));
  return 0xFF;
}

void Machine::Out(std::uint32_t port, int size, std::uint32_t value) {
  if (size != 1) return Fail("wide write to port " + std::to_string(port));
  const auto byte = static_cast<std::uint8_t>(value);
  switch (port) {
    case 0x43:
      if (byte != 0xB6) return Fail("unexpected timer mode " + std::to_string(byte));
      // The mode byte restarts the pair, so the next write to port 42h is taken as the low half.
      divisorLow_ = true;
      return;
    case 0x42:
      // The count arrives in two writes, low byte first: 0x34 and then 0x12 give 0x1234. It is
      // reported only after the second, so a half-loaded count never shows in the run.
      divisor_ = divisorLow_ ? static_cast<std::uint16_t>((divisor_ & 0xFF00) | byte)
                             : static_cast<std::uint16_t>((divisor_ & 0x00FF) | (byte << 8));
      if (!divisorLow_) run_.divisor = divisor_;
      divisorLow_ = !divisorLow_;
      return;
    case 0x61: {
      // The speaker sounds only with both bits set. A beep is the change from off to on, so
      // writing the same value again adds none.
      const bool wasOn = (port61_ & 3) == 3;
      const bool on = (byte & 3) == 3;
      if (on && !wasOn) ++run_.beeps;
      port61_ = byte;
      return;
    }
    default:
      return Fail("unexpected write to port " + std::to_string(port));
  }
}

// The whole write must lie inside one permitted range, so a two-byte write starting on the last
// screen byte is a fault. A write to the program's own code also fails, though that memory is
// mapped writable.
void Machine::Write(std::uint64_t address, int size) {
  const std::uint64_t end = address + static_cast<std::uint64_t>(size);
  if (address >= video_ && end <= video_ + kVideoBytes) return;
  if (address >= kBase + kStackFloor && end <= kBase + kSegmentSize) return;
  if (address >= kBase + kVariables && end <= kBase + kVariablesEnd) return;
  Fail("write to " + std::to_string(address));
}

ViewerRun Machine::Run(std::string_view program) {
  // The largest program is 0xFE00 bytes. Loaded at 0x100 it ends at 0xFF00, where the stack area
  // begins.
  if (program.size() > kSegmentSize - kProgramOffset - 0x100) {
    run_.fault = "program too large";
    return run_;
  }
  if (uc_open(UC_ARCH_X86, UC_MODE_16, &uc_) != UC_ERR_OK) {
    run_.fault = "no emulator";
    return run_;
  }
  uc_mem_map(uc_, kBase, kSegmentSize, UC_PROT_ALL);
  // Mappings must be whole 4096-byte pages, so 96 bytes past the screen are mapped as well; Write
  // turns writes there into faults.
  uc_mem_map(uc_, video_, 0x1000, UC_PROT_READ | UC_PROT_WRITE);

  // The prefix: int 20h at offset 0, the rest zero as in an empty command
  // tail. The stack starts with the word 0 that DOS pushes.
  const std::uint8_t int20[] = {0xCD, 0x20};
  uc_mem_write(uc_, kBase, int20, sizeof int20);
  uc_mem_write(uc_, kBase + kProgramOffset, program.data(), program.size());
  // Whatever was on the screen before, so that a cell the program forgets
  // to write shows up.
  std::vector<std::uint8_t> before(kVideoBytes, 0xEE);
  uc_mem_write(uc_, video_, before.data(), before.size());

  // A .COM program runs with all four segment registers on its prefix. The stack pointer set next
  // points at the zero word that the final near return takes as its address.
  for (const uc_x86_reg seg : {UC_X86_REG_CS, UC_X86_REG_DS, UC_X86_REG_ES, UC_X86_REG_SS}) SetReg(seg, kSegment);
  SetReg(UC_X86_REG_SP, 0xFFFE);
  SetReg(UC_X86_REG_AX, 0);
  SetReg(UC_X86_REG_BX, 0);
  SetReg(UC_X86_REG_CX, 0x00FF);
  SetReg(UC_X86_REG_DX, kSegment);
  SetReg(UC_X86_REG_SI, 0x100);
  SetReg(UC_X86_REG_DI, 0xFFFE);
  SetReg(UC_X86_REG_BP, 0x091C);
  std::uint32_t flags = 0x0202;
  uc_reg_write(uc_, UC_X86_REG_EFLAGS, &flags);

  uc_hook hook;
  // The range 1 to 0, with begin above end, means every address. The handles are not kept, because
  // the hooks last until the engine is closed.
  uc_hook_add(uc_, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(&OnInterrupt), this, 1, 0);
  uc_hook_add(uc_, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(&OnIn), this, 1, 0, UC_X86_INS_IN);
  uc_hook_add(uc_, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(&OnOut), this, 1, 0, UC_X86_INS_OUT);
  uc_hook_add(uc_, &hook, UC_HOOK_MEM_WRITE, reinterpret_cast<void*>(&OnWrite), this, 1, 0);
  uc_hook_add(uc_, &hook, UC_HOOK_MEM_UNMAPPED, reinterpret_cast<void*>(&OnUnmapped), this, 1, 0);
  uc_hook_add(uc_, &hook, UC_HOOK_INSN_INVALID, reinterpret_cast<void*>(&OnInvalid), this, 1, 0);

  const uc_err err = uc_emu_start(uc_, kBase + kProgramOffset, 0, 0, kInstructionBudget);
  if (err != UC_ERR_OK && run_.fault.empty()) run_.fault = std::string("emulator: ") + uc_strerror(err);
  // Using up the instruction count is no error to Unicorn, so it is recognised by the missing
  // exit. These checks run in order and keep any fault already set.
  if (run_.fault.empty() && !run_.endedThroughPrefix) run_.fault = "did not end within its instruction budget";
  if (nextKey_ < keys_.size() && run_.fault.empty()) run_.fault = "ended before reading every key";
  run_.finalScreen = ReadScreen();
  run_.speakerOn = (port61_ & 3) != 0;
  return run_;
}

}  // namespace

ViewerRun RunViewer(std::string_view program, const std::vector<ViewerKey>& keys, int videoMode) {
  Machine machine(keys, videoMode);
  return machine.Run(program);
}

}  // namespace comout
