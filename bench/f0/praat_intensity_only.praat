# Times Praat's intensity contour: read, To Intensity, save.
form Intensity
    sentence in in.wav
    sentence out intensity.bin
endform
Read from file: in$
To Intensity: 100, 0.01, "yes"
Save as binary file: out$
