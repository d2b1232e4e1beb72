# Times Praat's autocorrelation F0 alone: read, To Pitch (ac), save.
form Pitch
    sentence in in.wav
    sentence out pitch.bin
endform
Read from file: in$
To Pitch (ac): 0.01, 85, 15, "no", 0.03, 0.45, 0.01, 0.35, 0.14, 450
Save as binary file: out$
